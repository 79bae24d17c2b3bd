#include "app/app_context.h"

#include <QQmlEngine>

// Session and navigation
#include "app/navigator.h"
#include "providers/access_code_notifier.h"
#include "widgets/toast_service.h"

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

// Session and navigation
AccessCodeNotifier* AppContext::accessCodeProvider()
{
    if (!m_accessCode)
        m_accessCode = std::make_unique<AccessCodeNotifier>(preferences(), credentials());
    return m_accessCode.get();
}

Navigator* AppContext::navigator()
{
    if (!m_navigator)
        m_navigator = std::make_unique<Navigator>(QStringLiteral("SplashScreen"));
    return m_navigator.get();
}

ToastService* AppContext::toastService()
{
    if (!m_toasts)
        m_toasts = std::make_unique<ToastService>();
    return m_toasts.get();
}
