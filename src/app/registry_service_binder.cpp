#include "app/registry_service_binder.h"

#include "app/app_context.h"
#include "screens/dashboard/project_list_view_model.h"
#include "screens/projects/item_detail_view_model.h"
#include "screens/projects/item_form_view_model.h"
#include "screens/projects/project_form_view_model.h"

void RegistryServiceBinder::bind(QObject& viewModel)
{
    AppContext& r = m_registry;
    if (auto* page = qobject_cast<ProjectListViewModel*>(&viewModel)) {
        page->setServices({r.projectApiService(), r.toastService(), r.navigator(), {}});
    } else if (auto* page = qobject_cast<ItemDetailViewModel*>(&viewModel)) {
        page->setServices({r.projectApiService(), r.toastService(), r.navigator(), &r.clock(), {}});
    } else if (auto* form = qobject_cast<ProjectFormViewModel*>(&viewModel)) {
        form->setServices({&r.clock()});
    } else if (auto* form = qobject_cast<ItemFormViewModel*>(&viewModel)) {
        form->setServices({&r.clock()});
    }
}
