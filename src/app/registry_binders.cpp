#include "app/registry_binders.h"

#include "app/app_context.h"
#include "core/view_model_binders.h"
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

void addRegistryBinders(ViewModelBinders& binders, AppContext& registry)
{
    binders.add<SplashViewModel>([&registry] {
        return SplashViewModel::Services{
            .session = registry.accessCodeProvider(),
            .navigator = registry.navigator(),
            .settings = registry.dbAppSettingsProvider(),
            .decisionDelay = registry.splashDelay(),
        };
    });
    binders.add<LoginViewModel>([&registry] {
        return LoginViewModel::Services{
            .session = registry.accessCodeProvider(),
            .auth = registry.authApiService(),
            .navigator = registry.navigator(),
            .toasts = registry.toastService(),
        };
    });
    binders.add<ServerAddressViewModel>([&registry] {
        return ServerAddressViewModel::Services{
            .server = registry.serverAddressProvider(),
            .probe = registry.serverProbe(),
            .session = registry.accessCodeProvider(),
            .toasts = registry.toastService(),
            .translations = registry.translationsProvider(),
        };
    });
    binders.add<UnlockViewModel>([&registry] {
        return UnlockViewModel::Services{
            .session = registry.accessCodeProvider(),
            .navigator = registry.navigator(),
            .toasts = registry.toastService(),
            .translations = registry.translationsProvider(),
        };
    });
    binders.add<DashboardViewModel>([&registry] {
        return DashboardViewModel::Services{
            .translations = registry.translationsProvider(),
            .settings = registry.dbAppSettingsProvider(),
        };
    });
    binders.add<ModernNavBarViewModel>([&registry] {
        return ModernNavBarViewModel::Services{
            .session = registry.accessCodeProvider(),
            .record = registry.dbAppSettingsProvider(),
            .settings = registry.appSettingsPrefsProvider(),
        };
    });
    binders.add<LanguageSelectorViewModel>([&registry] {
        return LanguageSelectorViewModel::Services{
            .record = registry.dbAppSettingsProvider(),
            .writer = registry.appSettingsNotifierProvider(),
            .locale = registry.localeProvider(),
        };
    });
    binders.add<ThemeSettingsViewModel>([&registry] {
        return ThemeSettingsViewModel::Services{
            .theme = registry.themeProvider(),
            .settings = registry.appSettingsPrefsProvider(),
            .locale = registry.localeProvider(),
        };
    });
    binders.add<TranslationManagementViewModel>([&registry] {
        return TranslationManagementViewModel::Services{
            .locale = registry.localeProvider(),
            .translations = registry.translationsProvider(),
        };
    });
    binders.add<ReportsViewModel>([&registry] {
        return ReportsViewModel::Services{
            .projects = registry.projectsProvider(),
            .projectStats = registry.projectStatsProvider(),
            .dashboardStats = registry.dashboardStatsProvider(),
            .translations = registry.translationsProvider(),
        };
    });
    binders.add<DataManagementViewModel>([&registry] {
        return DataManagementViewModel::Services{
            .backup = registry.dataService(),
            .translations = registry.translationsProvider(),
            .clipboard = registry.adapters().clipboard.get(),
        };
    });
    binders.add<ProfileViewModel>([&registry] {
        return ProfileViewModel::Services{
            .session = registry.accessCodeProvider(),
            .settings = registry.appSettingsPrefsProvider(),
            .changeCode = ProfileViewModel::changeCodeOf(registry.accessCodeProvider()),
        };
    });
    binders.add<ProjectListViewModel>([&registry] {
        return ProjectListViewModel::Services{
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
        };
    });
    binders.add<DashboardContentViewModel>([&registry] {
        return DashboardContentViewModel::Services{
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
            .clock = &registry.clock(),
        };
    });
    binders.add<ProjectCalendarViewModel>([&registry] {
        return ProjectCalendarViewModel::Services{
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .clock = &registry.clock(),
        };
    });
    binders.add<ItemDetailViewModel>([&registry] {
        return ItemDetailViewModel::Services{
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
            .clock = &registry.clock(),
        };
    });
    binders.add<ProjectFormViewModel>([&registry] { return ProjectFormViewModel::Services{.clock = &registry.clock()}; });
    binders.add<ItemFormViewModel>([&registry] { return ItemFormViewModel::Services{.clock = &registry.clock()}; });
}
