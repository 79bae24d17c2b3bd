#pragma once

#include "core/result.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

// The outcome of a registration or a login.
struct AuthResult {
    // The server answered with a status from 200 to 299.
    bool success = false;
    // The server's message (empty when it sent none), or the description of a failed exchange.
    QString message;
    // `data.user` of the reply; the login page takes the display name from its `name`.
    std::optional<QJsonObject> user;
    // `data.token` of the reply: the bearer token for the project API.
    std::optional<QString> token;
    // `data.errors` of a refused request: the messages of each field the server named (its
    // own keys, such as "password"), one per line.
    QMap<QString, QString> fieldErrors;

    static AuthResult error(const QString& message);

    // The result of a decoded reply. A member of the wrong type (`status` not an integer,
    // `message` or `data.token` not a string, `data.user` or `data.errors` not an object)
    // makes the reply malformed: an Error describing it. A `data` that is not an object
    // counts as absent.
    static Result<AuthResult> fromJson(const QJsonObject& reply, int httpStatus);
};
