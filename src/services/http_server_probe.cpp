/*
 * Asks a server for its projects without a token and sorts the answer into three outcomes by the
 * shape of its JSON. The HTTP status is not looked at.
 */
#include "services/http_server_probe.h"

#include "services/server_address.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

bool isEnvelope(const QJsonObject& json)
{
    const QJsonValue status = json.value(QStringLiteral("status"));
    // The truncation test accepts 401 and 401.0 but not 401.5.
    return status.isDouble() && std::trunc(status.toDouble()) == status.toDouble()
           && json.value(QStringLiteral("message")).isString();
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
        // A failed exchange, including one over the time limit, counts as unreachable; an
        // unreadable body still means that something answered.
        if (!response.ok()) {
            done(Outcome::Unreachable);
            return;
        }
        const Result<QJsonObject> json = response->jsonObject();
        done(json.ok() && isEnvelope(*json) ? Outcome::Plenora : Outcome::NotPlenora);
    });
}
