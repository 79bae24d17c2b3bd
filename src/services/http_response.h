#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

// A complete HTTP response as received, before any interpretation of its status.
struct HttpResponse {
    int statusCode = 0;
    // The raw Content-Type header, empty when the server sent none.
    QByteArray contentType;
    // The content coding of `body` as received, lower case: empty when it is as sent (an
    // exchange asked to keep a compressed body, see HttpRequest, leaves "gzip" here).
    QByteArray contentEncoding;
    QByteArray body;

    // The message of an exchange abandoned for a body of more than `maxBytes`.
    static QString tooLargeMessage(qint64 maxBytes);

    // This response with its body inflated and no content coding left; a body in no coding
    // comes back as it is. A gzip body that is damaged, cut short or followed by other bytes,
    // or a coding other than gzip, is an Error "réponse illisible: …"; more than `maxBytes`
    // inflated is the exchange's error for a body too large, found without inflating further.
    // Reads nothing but its own members: any thread may run it.
    Result<HttpResponse> decoded(qint64 maxBytes) const;

    // The body as text, decoded by the Content-Type: `application/json` without a charset is
    // UTF-8; a charset naming a known encoding selects it; anything else is ISO-8859-1.
    // Bytes that are not valid in the selected encoding are an error.
    Result<QString> text() const;

    // The body as UTF-8: as it is when it already is (text() checks it), else decoded by
    // text() and encoded again.
    Result<QByteArray> utf8() const;
};
