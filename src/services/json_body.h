#pragma once

#include "core/result.h"
#include "services/http_response.h"
#include "services/json_members.h"

#include <QByteArray>

// The body of `response` as UTF-8 text for the JSON reader: decoded by its Content-Type (see
// HttpResponse::text()); a body of white space only is an error.
Result<QByteArray> jsonText(const HttpResponse& response);

// The message for a failure of the JSON reader: "réponse illisible: JSON invalide …".
QString jsonParseFailure(const Json::exception& failure);

// The body of `response` parsed as JSON whose top level is an object; an Error beginning with
// "réponse illisible" otherwise.
Result<Json> parseJsonObject(const HttpResponse& response);

// The error of a reply whose top level is not an object.
QString notAnObjectMessage();
