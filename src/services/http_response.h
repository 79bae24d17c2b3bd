#pragma once

#include "core/result.h"

#include <QByteArray>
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

    // The body as UTF-8: as it is when it already is (text() checks it), else decoded by
    // text() and encoded again.
    Result<QByteArray> utf8() const;
};
