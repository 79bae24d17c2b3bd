#include "services/api_response.h"

#include "services/json_members.h"

ApiResponse ApiResponse::error(const QString& message, bool unreachable)
{
    ApiResponse response;
    response.message = message;
    response.unreachable = unreachable;
    return response;
}

Result<ApiResponse> ApiResponse::fromJson(const QJsonObject& json, int statusCode)
{
    const QJsonValue status = json.value(QLatin1String("status"));
    if (!isAbsent(status) && !isJsonInteger(status))
        return Error{wrongTypeMessage("status", "un entier")};
    const QJsonValue message = json.value(QLatin1String("message"));
    if (!isAbsent(message) && !message.isString())
        return Error{wrongTypeMessage("message", "un texte")};
    const QJsonValue data = json.value(QLatin1String("data"));
    if (!isAbsent(data) && !data.isObject())
        return Error{wrongTypeMessage("data", "un objet")};

    ApiResponse response;
    // Judged by the HTTP code, not the body's status member: 204 gives true, 302 gives false.
    response.success = statusCode >= 200 && statusCode <= 299;
    response.message = message.toString();
    if (data.isObject())
        response.data = data.toObject();
    return response;
}
