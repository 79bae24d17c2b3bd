/*
 * Asks a server for its projects and sorts the answer into three outcomes. An exchange that ends
 * in an Error gives Unreachable, whatever the error; a complete response is judged by its body
 * alone, so the envelope counts as Plenora under any HTTP status. The outcome is reported from the
 * completion of the exchange.
 */
#include "services/http_server_probe.h"

#include "services/json_body.h"
#include "services/server_address.h"

#include <cmath>

namespace {

bool isEnvelope(const Json& json)
{
    const auto status = json.find("status");
    const auto message = json.find("message");
    // Truncation leaves 401.0 unchanged, so it passes; 401.5 does not.
    return status != json.end() && status->is_number() && std::trunc(status->get<double>()) == status->get<double>()
           && message != json.end() && message->is_string();
}

} // namespace

HttpServerProbe::HttpServerProbe()
{
    m_http.setTimeLimit(kTimeLimit);
}

void HttpServerProbe::probe(const QUrl& serverBaseUrl, QObject* context, Completion done)
{
    HttpRequest request;
    request.method = "GET";
    request.url = serverApiUrl(serverBaseUrl, QStringLiteral("/projects"));
    request.headers = {{"Accept", "application/json"}};
    m_http.send(request, context, [done = std::move(done)](Result<HttpResponse> response) {
        if (!response.ok()) {
            done(Outcome::Unreachable);
            return;
        }
        const Result<Json> json = parseJsonObject(*response);
        done(json.ok() && isEnvelope(*json) ? Outcome::Plenora : Outcome::NotPlenora);
    });
}
