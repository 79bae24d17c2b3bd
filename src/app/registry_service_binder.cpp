#include "app/registry_service_binder.h"

#include "app/app_context.h"
#include "screens/auth/login_view_model.h"
#include "screens/auth/server_address_view_model.h"
#include "screens/auth/unlock_view_model.h"
#include "screens/calendar/project_calendar_view_model.h"
#include "screens/dashboard/dashboard_content_view_model.h"
#include "screens/dashboard/dashboard_view_model.h"
#include "screens/dashboard/profile_view_model.h"
#include "screens/dashboard/project_list_view_model.h"
#include "screens/dashboard/reports_view_model.h"
#include "screens/dashboard/theme_settings_view_model.h"
#include "screens/projects/item_detail_view_model.h"
#include "screens/projects/item_form_view_model.h"
#include "screens/projects/project_form_view_model.h"
#include "screens/settings/data_management_view_model.h"
#include "screens/settings/translation_management_view_model.h"
#include "services/data_service.h"
#include "screens/splash/splash_view_model.h"
#include "widgets/language_selector_view_model.h"
#include "widgets/modern_nav_bar_view_model.h"
#include "widgets/pending_changes_view_model.h"

// One block per view model: the services of its Services struct, named as it names them.
void RegistryServiceBinder::bind(QObject& viewModel)
{
    AppContext& registry = m_registry;

    if (auto* splash = qobject_cast<SplashViewModel*>(&viewModel)) {
        splash->setServices({
            .session = registry.accessCodeProvider(),
            .navigator = registry.navigator(),
            .settings = registry.dbAppSettingsProvider(),
            .decisionDelay = registry.splashDelay(),
        });
        return;
    }
    if (auto* login = qobject_cast<LoginViewModel*>(&viewModel)) {
        login->setServices({
            .session = registry.accessCodeProvider(),
            .auth = registry.authApiService(),
            .navigator = registry.navigator(),
            .toasts = registry.toastService(),
        });
        return;
    }
    if (auto* server = qobject_cast<ServerAddressViewModel*>(&viewModel)) {
        server->setServices({
            .server = registry.serverAddressProvider(),
            .probe = registry.serverProbe(),
            .session = registry.accessCodeProvider(),
            .toasts = registry.toastService(),
            .translations = registry.translationsProvider(),
        });
        return;
    }
    if (auto* unlock = qobject_cast<UnlockViewModel*>(&viewModel)) {
        unlock->setServices({
            .session = registry.accessCodeProvider(),
            .navigator = registry.navigator(),
            .toasts = registry.toastService(),
            .translations = registry.translationsProvider(),
        });
        return;
    }
    if (auto* shell = qobject_cast<DashboardViewModel*>(&viewModel)) {
        shell->setServices({
            .translations = registry.translationsProvider(),
            .settings = registry.dbAppSettingsProvider(),
        });
        return;
    }
    if (auto* navBar = qobject_cast<ModernNavBarViewModel*>(&viewModel)) {
        navBar->setServices({
            .session = registry.accessCodeProvider(),
            .record = registry.dbAppSettingsProvider(),
            .settings = registry.appSettingsPrefsProvider(),
        });
        return;
    }
    if (auto* pending = qobject_cast<PendingChangesViewModel*>(&viewModel)) {
        pending->setServices({
            .repository = registry.hierarchyRepository(),
            .translations = registry.translationsProvider(),
        });
        return;
    }
    if (auto* languageSelector = qobject_cast<LanguageSelectorViewModel*>(&viewModel)) {
        languageSelector->setServices({
            .record = registry.dbAppSettingsProvider(),
            .writer = registry.appSettingsNotifierProvider(),
            .locale = registry.localeProvider(),
        });
        return;
    }
    if (auto* themeSettings = qobject_cast<ThemeSettingsViewModel*>(&viewModel)) {
        themeSettings->setServices({
            .theme = registry.themeProvider(),
            .settings = registry.appSettingsPrefsProvider(),
            .locale = registry.localeProvider(),
        });
        return;
    }
    if (auto* translations = qobject_cast<TranslationManagementViewModel*>(&viewModel)) {
        translations->setServices({
            .locale = registry.localeProvider(),
            .translations = registry.translationsProvider(),
        });
        return;
    }
    if (auto* reports = qobject_cast<ReportsViewModel*>(&viewModel)) {
        reports->setServices({
            .projects = registry.projectsProvider(),
            .projectStats = registry.projectStatsProvider(),
            .dashboardStats = registry.dashboardStatsProvider(),
            .translations = registry.translationsProvider(),
        });
        return;
    }
    if (auto* data = qobject_cast<DataManagementViewModel*>(&viewModel)) {
        data->setServices({
            .backup = registry.dataService(),
            .translations = registry.translationsProvider(),
            .clipboard = registry.adapters().clipboard.get(),
        });
        return;
    }
    if (auto* profile = qobject_cast<ProfileViewModel*>(&viewModel)) {
        profile->setServices({
            .session = registry.accessCodeProvider(),
            .settings = registry.appSettingsPrefsProvider(),
            .changeCode = ProfileViewModel::changeCodeOf(registry.accessCodeProvider()),
        });
        return;
    }
    if (auto* projects = qobject_cast<ProjectListViewModel*>(&viewModel)) {
        projects->setServices({
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
        });
        return;
    }
    if (auto* home = qobject_cast<DashboardContentViewModel*>(&viewModel)) {
        home->setServices({
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
            .clock = &registry.clock(),
        });
        return;
    }
    if (auto* calendar = qobject_cast<ProjectCalendarViewModel*>(&viewModel)) {
        calendar->setServices({
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .clock = &registry.clock(),
        });
        return;
    }
    if (auto* detail = qobject_cast<ItemDetailViewModel*>(&viewModel)) {
        detail->setServices({
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
            .clock = &registry.clock(),
        });
        return;
    }
    if (auto* projectForm = qobject_cast<ProjectFormViewModel*>(&viewModel)) {
        projectForm->setServices({.clock = &registry.clock()});
        return;
    }
    if (auto* itemForm = qobject_cast<ItemFormViewModel*>(&viewModel)) {
        itemForm->setServices({.clock = &registry.clock()});
        return;
    }
}
