#include "app/app_context.h"

#include "services/auth_api_service.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"

#include <QQmlEngine>

namespace {
constexpr char kEngineProperty[] = "plenoraAppContext";
}

AppContext::AppContext(PlatformAdapters adapters, QObject* parent)
    : QObject(parent), m_adapters(std::move(adapters))
{
}

AppContext::~AppContext() = default;

void AppContext::attachTo(QQmlEngine* engine)
{
    engine->setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

AppContext* AppContext::of(const QQmlEngine* engine)
{
    return qobject_cast<AppContext*>(engine->property(kEngineProperty).value<QObject*>());
}

// --- Server clients ---------------------------------------------------------------------

HttpExchange* AppContext::httpExchange()
{
    if (!m_httpExchange)
        m_httpExchange = new HttpExchange(this);
    return m_httpExchange;
}

AuthApiService* AppContext::authApiService()
{
    if (!m_authApiService)
        m_authApiService = new AuthApiService(httpExchange(), m_adapters.serverBaseUrl, this);
    return m_authApiService;
}

ProjectApiService* AppContext::projectApiService()
{
    if (!m_projectApiService)
        m_projectApiService = new ProjectApiService(httpExchange(), m_adapters.serverBaseUrl, this);
    return m_projectApiService;
}
