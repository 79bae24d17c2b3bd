#include "app/registry_service_binder.h"

#include "app/app_context.h"

void RegistryServiceBinder::bind(QObject& viewModel)
{
    Q_UNUSED(viewModel);
}
