#include "app/app_context.h"

#include "app/registry_binders.h"
#include "shell/navigator.h"
#include "data/database/database_connections.h"
#include "providers/access_code_notifier.h"
#include "providers/app_settings_prefs_provider.h"
#include "providers/dashboard_stats_provider.h"
#include "data/database/database_provider.h"
#include "providers/locale_notifier.h"
#include "providers/project_provider.h"
#include "providers/project_stats_provider.h"
#include "providers/server_address_notifier.h"
#include "providers/settings_provider.h"
#include "providers/splash_settings_cache.h"
#include "providers/theme_data_provider.h"
#include "providers/theme_provider.h"
#include "providers/translation_lookup.h"
#include "providers/translation_provider.h"
#include "services/auth_api_service.h"
#include "services/change_feed.h"
#include "services/data_service.h"
#include "services/http_exchange.h"
#include "services/hierarchy_repository.h"
#include "services/http_server_probe.h"
#include "services/project_api_service.h"
#include "services/translation_service.h"
#include "widgets/bundled_image_provider.h"
#include "widgets/icon_image_provider.h"
#include "widgets/masked_text_accessible.h"
#include "widgets/modal_window_accessible.h"
#include "widgets/popup_accessible.h"
#include "shell/toast_service.h"

#include <QQmlEngine>

namespace {
// The registry is written and read back under this dynamic property name, so attachTo() and of()
// must share it.
constexpr char kEngineProperty[] = "plenoraAppContext";
}

AppContext::AppContext(PlatformAdapters adapters, QObject* parent)
    : QObject(parent), m_adapters(std::move(adapters))
{
    addRegistryBinders(m_binders, *this);
}

// Defined here because the header only declares the types held by unique_ptr, and deleting them
// needs the full types. Those members go in reverse order of declaration, so in each group users
// go before what they were built from. Objects parented to the registry go later, in the QObject
// base destructor.
AppContext::~AppContext() = default;

void AppContext::attachTo(QQmlEngine* engine)
{
    engine->setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    m_binders.install(*engine);
    engine->addImageProvider(QStringLiteral("icons"), new IconImageProvider);
    engine->addImageProvider(QStringLiteral("bundled"), new BundledImageProvider);
    // The QML's password fields must never hand their text to assistive technology, and a
    // modal pop-up hides from it the window behind.
    MaskedTextAccessible::installFactory();
    ModalWindowAccessible::installFactory();
    PopupAccessible::installFactory();
}

AppContext* AppContext::of(const QQmlEngine* engine)
{
    // An engine that was never attached has no such property; the variant then yields a null
    // pointer, and so does the cast.
    return qobject_cast<AppContext*>(engine->property(kEngineProperty).value<QObject*>());
}

// Localisation

TranslationService& AppContext::translationService()
{
    if (!m_translationService)
        m_translationService = std::make_unique<TranslationService>();
    return *m_translationService;
}

LocaleNotifier* AppContext::localeProvider()
{
    if (!m_localeNotifier)
        m_localeNotifier = std::make_unique<LocaleNotifier>(preferences(), translationService());
    return m_localeNotifier.get();
}

TranslationLookup* AppContext::translationsProvider()
{
    if (!m_translationLookup)
        m_translationLookup = std::make_unique<TranslationLookup>(translationService(), *localeProvider());
    return m_translationLookup.get();
}

AsyncProvider<void>* AppContext::translationServiceProvider()
{
    if (!m_translationServiceProvider)
        m_translationServiceProvider = makeTranslationServiceProvider(preferences(), translationService());
    return m_translationServiceProvider.get();
}

// Server clients

ServerAddressNotifier* AppContext::serverAddressProvider()
{
    // The registry is the parent and deletes it; the raw member only remembers it. The other
    // members created with a plain new follow the same rule.
    if (!m_serverAddress)
        m_serverAddress = new ServerAddressNotifier(preferences(), m_adapters.serverBaseUrl, this);
    return m_serverAddress;
}

ServerProbe* AppContext::serverProbe()
{
    if (!m_serverProbe)
        m_serverProbe = std::make_unique<HttpServerProbe>();
    return m_serverProbe.get();
}

HttpExchange* AppContext::httpExchange()
{
    if (!m_httpExchange)
        m_httpExchange = new HttpExchange(this);
    return m_httpExchange;
}

AuthApiService* AppContext::authApiService()
{
    if (!m_authApiService) {
        ServerAddressNotifier* server = serverAddressProvider();
        // The client starts with the address current at this moment, and the connection below
        // hands it later ones. With the client as context object, the connection ends when the
        // client is destroyed.
        m_authApiService = new AuthApiService(httpExchange(), server->address(), this);
        connect(server, &ServerAddressNotifier::addressChanged, m_authApiService,
                [server, auth = m_authApiService] { auth->setServerBaseUrl(server->address()); });
    }
    return m_authApiService;
}

ProjectApiService* AppContext::projectApiService()
{
    if (!m_projectApiService) {
        ServerAddressNotifier* server = serverAddressProvider();
        m_projectApiService = new ProjectApiService(httpExchange(), server->address(), this);
        m_changeFeed = new ChangeFeed(server->address(), this);
        m_projectApiService->setChangeFeed(m_changeFeed);
        connect(server, &ServerAddressNotifier::addressChanged, m_projectApiService,
                [server, projects = m_projectApiService, feed = m_changeFeed] {
                    projects->setServerBaseUrl(server->address());
                    feed->setServerBaseUrl(server->address());
                });
        connect(m_changeFeed, &ChangeFeed::sessionRejected, m_projectApiService, &ProjectApiService::sessionRejected);
    }
    return m_projectApiService;
}

ChangeFeed* AppContext::changeFeed()
{
    projectApiService();
    return m_changeFeed;
}

HierarchyRepository* AppContext::hierarchyRepository()
{
    if (!m_hierarchyRepository) {
        m_hierarchyRepository = new HierarchyRepository(projectApiService(), clock(), m_adapters.dataDir, this, nullptr,
                                                        m_adapters.network.get());
        m_hierarchyRepository->followChangeFeed(changeFeed());
    }
    return m_hierarchyRepository;
}

// Session and navigation
AccessCodeNotifier* AppContext::accessCodeProvider()
{
    if (!m_accessCode)
        m_accessCode = std::make_unique<AccessCodeNotifier>(preferences(), credentials());
    return m_accessCode.get();
}

Navigator* AppContext::navigator()
{
    if (!m_navigator)
        m_navigator = std::make_unique<Navigator>(Routes::Splash);
    return m_navigator.get();
}

ToastService* AppContext::toastService()
{
    if (!m_toasts)
        m_toasts = std::make_unique<ToastService>();
    return m_toasts.get();
}

// Appearance and preference-backed settings
ThemeNotifier* AppContext::themeProvider()
{
    if (!m_themeNotifier)
        m_themeNotifier = new ThemeNotifier(m_adapters.preferences, this);
    return m_themeNotifier;
}

ThemeDataProvider* AppContext::themeDataProvider()
{
    if (!m_themeDataProvider)
        m_themeDataProvider = new ThemeDataProvider(themeProvider(), this);
    return m_themeDataProvider;
}

PrefsSettings::AppSettingsNotifier* AppContext::appSettingsPrefsProvider()
{
    if (!m_appSettingsPrefs)
        m_appSettingsPrefs = new PrefsSettings::AppSettingsNotifier(m_adapters.preferences, this);
    return m_appSettingsPrefs;
}

// Local database

DatabaseConnections& AppContext::databaseConnections()
{
    if (!m_databaseConnections)
        m_databaseConnections = std::make_unique<DatabaseConnections>();
    return *m_databaseConnections;
}

DatabaseProvider* AppContext::databaseProvider()
{
    // The projects, statistics and settings providers below are all built on this one instance, so
    // they work from the same database value.
    if (!m_databaseProvider)
        m_databaseProvider = makeDatabaseProvider(databaseConnections(), m_adapters.dataDir, this);
    return m_databaseProvider.get();
}

ProjectsProvider* AppContext::projectsProvider()
{
    if (!m_projectsProvider)
        m_projectsProvider = makeProjectsProvider(*databaseProvider(), this);
    return m_projectsProvider.get();
}

ProjectStatsProvider* AppContext::projectStatsProvider()
{
    if (!m_projectStatsProvider)
        m_projectStatsProvider = makeProjectStatsProvider(*databaseProvider(), this);
    return m_projectStatsProvider.get();
}

DashboardStatsProvider* AppContext::dashboardStatsProvider()
{
    if (!m_dashboardStatsProvider)
        m_dashboardStatsProvider = makeDashboardStatsProvider(*databaseProvider(), this);
    return m_dashboardStatsProvider.get();
}

DbSettings::AppSettingsProvider* AppContext::dbAppSettingsProvider()
{
    if (!m_dbAppSettingsProvider) {
        m_dbAppSettingsProvider = DbSettings::makeAppSettingsProvider(*databaseProvider(), this);
        splashSettingsCache()->follow(*m_dbAppSettingsProvider);
    }
    return m_dbAppSettingsProvider.get();
}

DbSettings::AppSettingsNotifier* AppContext::appSettingsNotifierProvider()
{
    if (!m_dbAppSettingsNotifier) {
        // The notifier gets the very settings provider that dbAppSettingsProvider() returns,
        // created now if it was not asked for before.
        m_dbAppSettingsNotifier =
            std::make_unique<DbSettings::AppSettingsNotifier>(*databaseProvider(), *dbAppSettingsProvider());
    }
    return m_dbAppSettingsNotifier.get();
}

SplashSettingsCache* AppContext::splashSettingsCache()
{
    if (!m_splashSettingsCache)
        m_splashSettingsCache = new SplashSettingsCache(m_adapters.dataDir, this);
    return m_splashSettingsCache;
}

// Backup

DataService* AppContext::dataService()
{
    if (!m_dataService) {
        m_dataService = new DataService(
            *databaseProvider(), {m_adapters.documents, m_adapters.fileChooser, m_adapters.clock}, this);
        // An import replaces the tables: the database value and everything computed from it
        // (projects, their statistics, the settings row) start over, and so do the overall
        // statistics, which otherwise keep their value until refreshed by hand.
        connect(m_dataService, &DataService::dataImported, this, [this] {
            // The getters create a provider that was not used yet, so neither pointer is null. The
            // database is invalidated first, so that statistics computed afterwards do not start
            // from the value held before the import.
            databaseProvider()->invalidate();
            dashboardStatsProvider()->invalidate();
        });
    }
    return m_dataService;
}
