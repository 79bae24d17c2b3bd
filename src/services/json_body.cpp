#include "services/json_body.h"

#include <algorithm>
#include <string_view>

namespace {

// The parser's description without its own prefixes ("[json.exception.parse_error.101]
// parse error at line 1, column 5: "): the position is given apart.
QString parseFailureDescription(const char* what)
{
    std::string_view text(what);
    if (const std::size_t kind = text.find("] "); text.starts_with('[') && kind != std::string_view::npos)
        text.remove_prefix(kind + 2);
    if (text.starts_with("parse error")) {
        if (const std::size_t colon = text.find(": "); colon != std::string_view::npos)
            text.remove_prefix(colon + 2);
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Result<Json> parseJsonObject(const HttpResponse& response)
{
    const Result<QByteArray> utf8 = response.utf8();
    if (!utf8)
        return Error{utf8.error()};
    const QByteArray& text = utf8.value();
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (std::all_of(text.cbegin(), text.cend(), isSpace))
        return Error{QStringLiteral("réponse illisible: corps vide")};
    Json document;
    try {
        document = Json::parse(text.cbegin(), text.cend());
    } catch (const Json::parse_error& failure) {
        return Error{QStringLiteral("réponse illisible: JSON invalide à la position %1 (%2)")
                         .arg(failure.byte)
                         .arg(parseFailureDescription(failure.what()))};
    } catch (const Json::exception& failure) {
        // A number beyond the range of a double.
        return Error{QStringLiteral("réponse illisible: JSON invalide (%1)").arg(parseFailureDescription(failure.what()))};
    }
    if (!document.is_object())
        return Error{QStringLiteral("réponse illisible: le JSON n'est pas un objet")};
    return document;
}
