#pragma once

#include "core/service_binder.h"

class AppContext;

// The one place where view models created by QML get their services from the registry.
class RegistryServiceBinder : public ServiceBinder {
public:
    explicit RegistryServiceBinder(AppContext& registry) : m_registry(registry) {}

    void bind(QObject& viewModel) override;

private:
    AppContext& m_registry;
};
