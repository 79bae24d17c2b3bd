/*
 * Turns a decoded server reply into an AuthResult. Type checks come before the members they guard
 * are copied, and the first wrong type ends the reading with an Error. Without a `data` object the
 * result carries only success and message; otherwise the user, token and field errors are added.
 */
#include "services/auth_result.h"

#include "services/json_members.h"

#include <QJsonArray>
#include <QStringList>

namespace {

// The messages of one field: a list of texts, or a single text; anything else in them is
// not a message and is left out.
QString fieldMessages(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    QStringList messages;
    // toArray() gives an empty array for a number or an object, so such a value yields no
    // messages. ["a", 5, "b"] yields "a" and "b" on two lines.
    for (const QJsonValue& message : value.toArray()) {
        if (message.isString())
            messages << message.toString();
    }
    return messages.join(QLatin1Char('\n'));
}

} // namespace

AuthResult AuthResult::error(const QString& message)
{
    AuthResult result;
    result.message = message;
    return result;
}

Result<AuthResult> AuthResult::fromJson(const QJsonObject& reply, int httpStatus)
{
    const QJsonValue dataValue = reply.value(QLatin1String("data"));
    const QJsonObject data = dataValue.toObject();
    const bool hasData = dataValue.isObject();

    if (!isAbsent(reply.value(QLatin1String("status"))) && !isJsonInteger(reply.value(QLatin1String("status"))))
        return Error{wrongTypeMessage("status", "un entier")};
    AuthResult result;
    // The HTTP status alone decides: 201 succeeds and 302 does not, whatever the body's `status`
    // says, which is only checked for its type.
    result.success = httpStatus >= 200 && httpStatus <= 299;
    const QJsonValue message = reply.value(QLatin1String("message"));
    if (!isAbsent(message) && !message.isString())
        return Error{wrongTypeMessage("message", "un texte")};
    result.message = message.toString();
    if (!hasData)
        return result;

    const QJsonValue user = data.value(QLatin1String("user"));
    if (!isAbsent(user) && !user.isObject())
        return Error{wrongTypeMessage("data.user", "un objet")};
    const QJsonValue token = data.value(QLatin1String("token"));
    if (!isAbsent(token) && !token.isString())
        return Error{wrongTypeMessage("data.token", "un texte")};
    const QJsonValue errors = data.value(QLatin1String("errors"));
    if (!isAbsent(errors) && !errors.isObject())
        return Error{wrongTypeMessage("data.errors", "un objet")};
    // The type is tested again so that an absent member leaves the optional empty instead of
    // holding an empty object.
    if (user.isObject())
        result.user = user.toObject();
    if (token.isString())
        result.token = token.toString();
    const QJsonObject fields = errors.toObject();
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        const QString messages = fieldMessages(field.value());
        // A field without usable text gets no entry, so each key in the map has something to show.
        if (!messages.isEmpty())
            result.fieldErrors.insert(field.key(), messages);
    }
    return result;
}
