#include "app/session_wiring.h"

#include "app/app_context.h"

SessionWiring::SessionWiring(AppContext& registry)
    : m_tokenFeed(*registry.accessCodeProvider(), *registry.projectApiService(), registry.hierarchyRepository()),
      m_rejectedSession(*registry.projectApiService(), *registry.accessCodeProvider(), *registry.toastService(),
                        registry.translationsProvider()),
      m_listener(*registry.accessCodeProvider(), *registry.navigator())
{
}
