/*
 * Takes a response to a JSON object in steps that can each end in a French Error: jsonText()
 * decodes the body and refuses a blank one, the parser reads the resulting UTF-8, and the top
 * level must be an object. The messages have functions of their own, so other readers can report
 * the same failures in the same words.
 */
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
    // Only syntax errors have this second prefix; "number overflow parsing '1e999'" is already
    // bare after the first cut.
    if (text.starts_with("parse error")) {
        if (const std::size_t colon = text.find(": "); colon != std::string_view::npos)
            text.remove_prefix(colon + 2);
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Result<QByteArray> jsonText(const HttpResponse& response)
{
    Result<QByteArray> utf8 = response.utf8();
    if (!utf8)
        return utf8;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // Also true for a body of no bytes at all, which is therefore refused here too.
    if (std::all_of(utf8.value().cbegin(), utf8.value().cend(), isSpace))
        return Error{QStringLiteral("réponse illisible: corps vide")};
    return utf8;
}

QString jsonParseFailure(const Json::exception& failure)
{
    if (const auto* syntax = dynamic_cast<const Json::parse_error*>(&failure))
        return QStringLiteral("réponse illisible: JSON invalide à la position %1 (%2)")
            .arg(syntax->byte)
            .arg(parseFailureDescription(syntax->what()));
    // A number beyond the range of a double.
    return QStringLiteral("réponse illisible: JSON invalide (%1)").arg(parseFailureDescription(failure.what()));
}

QString notAnObjectMessage()
{
    return QStringLiteral("réponse illisible: le JSON n'est pas un objet");
}

Result<Json> parseJsonObject(const HttpResponse& response)
{
    const Result<QByteArray> text = jsonText(response);
    if (!text)
        return Error{text.error()};
    Json document;
    // The base class is caught because parsing can also throw an out_of_range, for a number such
    // as 1e999.
    try {
        document = Json::parse(text.value().cbegin(), text.value().cend());
    } catch (const Json::exception& failure) {
        return Error{jsonParseFailure(failure)};
    }
    if (!document.is_object())
        return Error{notAnObjectMessage()};
    return document;
}
