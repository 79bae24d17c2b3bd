#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A complete HTTP response as received, before any interpretation of its status.
struct HttpResponse {
    int statusCode = 0;
    // The raw Content-Type header, empty when the server sent none.
    QByteArray contentType;
    QByteArray body;

    // The body as text, decoded by the Content-Type: `application/json` without a charset is
    // UTF-8; a charset naming a known encoding selects it; anything else is ISO-8859-1.
    // Bytes that are not valid in the selected encoding are an error.
    Result<QString> text() const;

    // The body decoded as text (see text()) and parsed as JSON whose top level is an object.
    Result<QJsonObject> jsonObject() const;
};
