#include "app/app_context.h"

#include <QQmlEngine>

// Session (access code)
#include "providers/access_code_notifier.h"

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

// Session (access code)
AccessCodeNotifier* AppContext::accessCodeProvider()
{
    if (!m_accessCode)
        m_accessCode = std::make_unique<AccessCodeNotifier>(preferences(), credentials());
    return m_accessCode.get();
}
