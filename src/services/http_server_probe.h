#pragma once

#include "services/http_exchange.h"
#include "services/server_probe.h"

#include <chrono>

// Probes a server with GET /api/projects and no token: a Plenora server refuses it with its
// JSON envelope (an integer `status` and a text `message`). The probe has its own short time
// limit, so an address that swallows packets does not keep the user waiting half a minute.
class HttpServerProbe : public ServerProbe {
public:
    static constexpr std::chrono::milliseconds kTimeLimit{5'000};

    HttpServerProbe();

    void setTimeLimit(std::chrono::milliseconds limit) { m_http.setTimeLimit(limit); }
    void probe(const QUrl& serverBaseUrl, QObject* context, Completion done) override;

private:
    HttpExchange m_http;
};
