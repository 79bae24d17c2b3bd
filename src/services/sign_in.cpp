/*
 * Turns the replies to login and registration into a SignIn or a message to show. Both readers
 * share readSignIn() and differ only in how they take a name that is not a text. readFieldErrors()
 * reads the same exchange separately for the per-field messages, and answers with an empty map
 * where the others give an error.
 */
#include "services/sign_in.h"

#include "services/json_body.h"

#include <QStringList>

namespace {

const QString kFailurePrefix = QStringLiteral("Erreur de connexion au serveur: ");

enum class NameCheck { Required, Tolerated };

// Describes the first member of the wrong type, or gives nothing when the reply can be read. The
// order decides which fault is reported when there are several.
std::optional<QString> replyFault(const Json& reply)
{
    if (std::optional<QString> fault = envelopeStatusOrMessageFault(reply))
        return fault;
    const Json* data = presentMember(reply, "data");
    if (!data || !data->is_object())
        return std::nullopt;
    const Json* user = presentMember(*data, "user");
    if (user && !user->is_object())
        return wrongTypeMessage("data.user", "un objet");
    const Json* token = presentMember(*data, "token");
    if (token && !token->is_string())
        return wrongTypeMessage("data.token", "un texte");
    const Json* errors = presentMember(*data, "errors");
    if (errors && !errors->is_object())
        return wrongTypeMessage("data.errors", "un objet");
    return std::nullopt;
}

Result<SignIn> readSignIn(const Result<HttpResponse>& exchanged, NameCheck nameCheck)
{
    if (!exchanged)
        return Error{kFailurePrefix + exchanged.error()};
    const Result<Json> reply = parseJsonObject(exchanged.value());
    if (!reply)
        return Error{kFailurePrefix + reply.error()};
    if (const std::optional<QString> fault = replyFault(reply.value()))
        return Error{kFailurePrefix + *fault};
    const int statusCode = exchanged.value().statusCode;
    // Comes after the type checks, so a malformed refusal is reported as a fault and not with its
    // `message`.
    if (statusCode < 200 || statusCode > 299)
        return Error{optionalText(reply.value(), "message").value_or(QString())};

    SignIn signIn;
    const Json* data = presentMember(reply.value(), "data");
    // An accepted reply without a `data` object still succeeds, with neither token nor name; a
    // caller that needs the token must check for it.
    if (!data || !data->is_object())
        return signIn;
    signIn.token = optionalText(*data, "token");
    const Json* name = presentMember(presentMember(*data, "user"), "name");
    if (name && name->is_string())
        signIn.userName = textOf(*name);
    else if (name && nameCheck == NameCheck::Required)
        return Error{QStringLiteral("Erreur de connexion: le nom d'utilisateur reçu n'est pas un texte")};
    return signIn;
}

} // namespace

Result<SignIn> readLoginReply(const Result<HttpResponse>& exchanged)
{
    return readSignIn(exchanged, NameCheck::Required);
}

Result<SignIn> readRegistrationReply(const Result<HttpResponse>& exchanged)
{
    return readSignIn(exchanged, NameCheck::Tolerated);
}

// Does not look at the status code, so messages are taken from a reply of any status.
FieldErrors readFieldErrors(const Result<HttpResponse>& exchanged)
{
    FieldErrors fields;
    if (!exchanged)
        return fields;
    const Result<Json> reply = parseJsonObject(exchanged.value());
    if (!reply)
        return fields;
    const Json* errors = presentMember(presentMember(reply.value(), "data"), "errors");
    if (!errors || !errors->is_object())
        return fields;
    for (const auto& [field, value] : errors->items()) {
        QStringList messages;
        if (value.is_string())
            messages << textOf(value);
        // A value that is not an array loops over an empty one. ["a", 5, "b"] gives "a\nb", while
        // [5] leaves the field out of the map.
        for (const Json& message : value.is_array() ? value : Json::array()) {
            if (message.is_string())
                messages << textOf(message);
        }
        if (!messages.isEmpty())
            fields.insert(QString::fromStdString(field), messages.join(QLatin1Char('\n')));
    }
    return fields;
}
