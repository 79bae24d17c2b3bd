/*
 * Keeps a plain pointer to the binder in a dynamic property of the QML engine and reads it back
 * for a view model, so the binder must outlive its use there.
 */
#include "core/service_binder.h"

#include <QQmlEngine>

namespace {
constexpr char kBinderProperty[] = "plenoraServiceBinder";
}

void ServiceBinder::install(QQmlEngine& engine, ServiceBinder* binder)
{
    engine.setProperty(kBinderProperty, QVariant::fromValue(reinterpret_cast<quintptr>(binder)));
}

void ServiceBinder::bindFromEngine(QObject& viewModel)
{
    const QQmlEngine* engine = qmlEngine(&viewModel);
    if (!engine)
        return;
    auto* binder = reinterpret_cast<ServiceBinder*>(engine->property(kBinderProperty).value<quintptr>());
    if (binder)
        binder->bind(viewModel);
}
