/*
 * Fills the table that tells, for each view model type, which registry objects it works with.
 * addRegistryBinders() creates no view model and asks the registry for nothing: it only stores
 * functions, and the registry is consulted when a stored function is run on a view model. View
 * models thus receive their collaborators through a Services struct and share the same session,
 * navigator or repository accessors without knowing the registry. The registry is held by
 * reference throughout, so it must outlive the use of the binders.
 */
#include "app/registry_binders.h"

#include "app/app_context.h"
#include "core/view_model_binders.h"
#include "providers/splash_settings_cache.h"
#include "screens/auth/login_view_model.h"
#include "screens/auth/server_address_view_model.h"
#include "screens/auth/unlock_view_model.h"
#include "screens/calendar/project_calendar_view_model.h"
#include "screens/common/page_view_model.h"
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

#include <type_traits>

namespace {

// A row of the table: the view model's Services struct, filled when it is created; a page also
// follows the server's change feed.
template <typename ViewModel, typename MakeServices>
void addBinder(ViewModelBinders& binders, AppContext& registry, MakeServices makeServices)
{
    // makeServices is captured by copy because the parameter is gone once addBinder() returns,
    // while the stored function runs later. The registry is captured by reference and not copied.
    binders.add<ViewModel>([&registry, makeServices](ViewModel& viewModel) {
        // With a plain if, followChanges() would have to compile for every view model, including
        // those not derived from PageViewModel; if constexpr drops the call for them.
        if constexpr (std::is_base_of_v<PageViewModel, ViewModel>)
            viewModel.followChanges(registry.changeFeed());
        // The struct is built anew on each run, so it holds what the registry returns at that
        // moment and not at registration.
        viewModel.setServices(makeServices());
    });
}

} // namespace

// The initialisers must name the members in the order Services declares them, so reordering a
// struct means reordering its row. A member left out takes its default initialiser or an empty
// value, usually without a compile error: check the row here when adding one.
void addRegistryBinders(ViewModelBinders& binders, AppContext& registry)
{
    addBinder<SplashViewModel>(binders, registry, [&registry] {
        // The delay and the cached dark mode are read when the splash view model is bound, so a
        // cache filled after registration but before that still counts.
        return SplashViewModel::Services{
            .session = registry.accessCodeProvider(),
            .navigator = registry.navigator(),
            .settings = registry.dbAppSettingsProvider(),
            .decisionDelay = registry.splashDelay(),
            .knownDarkMode = registry.splashSettingsCache()->darkMode(),
        };
    });
    addBinder<LoginViewModel>(binders, registry, [&registry] {
        return LoginViewModel::Services{
            .session = registry.accessCodeProvider(),
            .auth = registry.authApiService(),
            .navigator = registry.navigator(),
            .toasts = registry.toastService(),
        };
    });
    // The session is the one handed to the splash, login and unlock rows, so these view models all
    // act on one session state.
    addBinder<ServerAddressViewModel>(binders, registry, [&registry] {
        return ServerAddressViewModel::Services{
            .server = registry.serverAddressProvider(),
            .probe = registry.serverProbe(),
            .session = registry.accessCodeProvider(),
            .toasts = registry.toastService(),
            .translations = registry.translationsProvider(),
        };
    });
    addBinder<UnlockViewModel>(binders, registry, [&registry] {
        return UnlockViewModel::Services{
            .session = registry.accessCodeProvider(),
            .navigator = registry.navigator(),
            .toasts = registry.toastService(),
            .translations = registry.translationsProvider(),
        };
    });
    // The member name "settings" does not mean the same object everywhere: here and in the splash
    // row it is dbAppSettingsProvider(), while the navigation bar, theme and profile rows give
    // appSettingsPrefsProvider() under that name.
    addBinder<DashboardViewModel>(binders, registry, [&registry] {
        return DashboardViewModel::Services{
            .translations = registry.translationsProvider(),
            .settings = registry.dbAppSettingsProvider(),
        };
    });
    addBinder<ModernNavBarViewModel>(binders, registry, [&registry] {
        return ModernNavBarViewModel::Services{
            .session = registry.accessCodeProvider(),
            .record = registry.dbAppSettingsProvider(),
            .settings = registry.appSettingsPrefsProvider(),
        };
    });
    // Takes the same repository accessor as the project list, dashboard content, calendar and item
    // detail rows.
    addBinder<PendingChangesViewModel>(binders, registry, [&registry] {
        return PendingChangesViewModel::Services{
            .repository = registry.hierarchyRepository(),
            .translations = registry.translationsProvider(),
        };
    });
    // The record and the writer come from two different registry accessors. The locale is the
    // notifier that QtTranslationFeed also follows, so a change of its state switches Qt's own
    // texts as well.
    addBinder<LanguageSelectorViewModel>(binders, registry, [&registry] {
        return LanguageSelectorViewModel::Services{
            .record = registry.dbAppSettingsProvider(),
            .writer = registry.appSettingsNotifierProvider(),
            .locale = registry.localeProvider(),
        };
    });
    // This is themeProvider(), not the themeDataProvider() whose font family AppStartup applies to
    // the application.
    addBinder<ThemeSettingsViewModel>(binders, registry, [&registry] {
        return ThemeSettingsViewModel::Services{
            .theme = registry.themeProvider(),
            .settings = registry.appSettingsPrefsProvider(),
            .locale = registry.localeProvider(),
        };
    });
    addBinder<TranslationManagementViewModel>(binders, registry, [&registry] {
        return TranslationManagementViewModel::Services{
            .locale = registry.localeProvider(),
            .translations = registry.translationsProvider(),
        };
    });
    addBinder<ReportsViewModel>(binders, registry, [&registry] {
        return ReportsViewModel::Services{
            .projects = registry.projectsProvider(),
            .projectStats = registry.projectStatsProvider(),
            .dashboardStats = registry.dashboardStatsProvider(),
            .translations = registry.translationsProvider(),
        };
    });
    // The clipboard is a bare pointer into the adapters, which keep the ownership: it stays valid
    // only while they hold that object, and is null if none was supplied.
    addBinder<DataManagementViewModel>(binders, registry, [&registry] {
        return DataManagementViewModel::Services{
            .backup = registry.dataService(),
            .translations = registry.translationsProvider(),
            .clipboard = registry.adapters().clipboard.get(),
        };
    });
    // changeCode is derived from the same access code object as the session; keep the two on one
    // source.
    addBinder<ProfileViewModel>(binders, registry, [&registry] {
        return ProfileViewModel::Services{
            .session = registry.accessCodeProvider(),
            .settings = registry.appSettingsPrefsProvider(),
            .changeCode = ProfileViewModel::changeCodeOf(registry.accessCodeProvider()),
        };
    });
    addBinder<ProjectListViewModel>(binders, registry, [&registry] {
        return ProjectListViewModel::Services{
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
        };
    });
    // clock() gives a reference, so its address is passed on and the clock must outlive the view
    // model. Taking it from the registry lets a substitute clock reach every row that uses one.
    addBinder<DashboardContentViewModel>(binders, registry, [&registry] {
        return DashboardContentViewModel::Services{
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
            .clock = &registry.clock(),
        };
    });
    addBinder<ProjectCalendarViewModel>(binders, registry, [&registry] {
        return ProjectCalendarViewModel::Services{
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .clock = &registry.clock(),
        };
    });
    addBinder<ItemDetailViewModel>(binders, registry, [&registry] {
        return ItemDetailViewModel::Services{
            .api = registry.projectApiService(),
            .repository = registry.hierarchyRepository(),
            .toasts = registry.toastService(),
            .navigator = registry.navigator(),
            .clock = &registry.clock(),
        };
    });
    // Both forms receive the clock alone: neither the API nor the repository comes in through
    // their Services.
    addBinder<ProjectFormViewModel>(binders, registry,
                                    [&registry] { return ProjectFormViewModel::Services{.clock = &registry.clock()}; });
    addBinder<ItemFormViewModel>(binders, registry,
                                 [&registry] { return ItemFormViewModel::Services{.clock = &registry.clock()}; });
}
