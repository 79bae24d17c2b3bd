#pragma once

class QObject;
class QQmlEngine;

// Hands a view model that QML creates the services of the application it runs in. The
// application installs one binder on its QML engine; a view model asks for its services when
// QML begins to build it (classBegin), before any binding reads it. The binder lives in the
// application layer, so view models never know the registry.
class ServiceBinder {
public:
    virtual ~ServiceBinder() = default;

    // Gives `viewModel` its services; a type the binder does not know is left as it is.
    virtual void bind(QObject& viewModel) = 0;

    static void install(QQmlEngine& engine, ServiceBinder* binder);
    // Binds `viewModel` through the binder of the engine that created it, when there is one
    // (a view model built by a test has no engine and keeps the services it was given).
    static void bindFromEngine(QObject& viewModel);
};
