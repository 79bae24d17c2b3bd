#pragma once

#include "core/result.h"
#include "services/http_response.h"
#include "services/json_members.h"

// The body of `response` decoded as text by its Content-Type (see HttpResponse::text()) and
// parsed as JSON whose top level is an object; an Error beginning with "réponse illisible"
// otherwise.
Result<Json> parseJsonObject(const HttpResponse& response);
