#pragma once

#include "core/result.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The outcome of one call of the project API.
struct ApiResponse {
    // The server answered with a status from 200 to 299, whatever its body says.
    bool success = false;
    // The server's `message` ("" when it sent none), or "Erreur de connexion: " and the
    // description of a failed exchange.
    QString message;
    // The server's `data` object, when it sent one.
    std::optional<QJsonObject> data;
    // The call failed because the server could not be reached, not because it said no.
    bool unreachable = false;

    static ApiResponse error(const QString& message, bool unreachable = false);

    // The response of a decoded envelope. A `status` that is not an integer, a `message` that
    // is not a string or a `data` that is not an object makes it unreadable: an Error saying
    // which. Null members count as absent.
    static Result<ApiResponse> fromJson(const QJsonObject& json, int statusCode);
};
