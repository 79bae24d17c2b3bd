#pragma once

#include "app/platform_adapters.h"
#include "core/view_model_binders.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

class QQmlEngine;
template <typename T>
class AsyncProvider;
class AccessCodeNotifier;
class AppDatabase;
class AuthApiService;
class DatabaseConnections;
class DataService;
class ChangeFeed;
class HierarchyRepository;
class HttpExchange;
class LocaleNotifier;
class Navigator;
class ProjectApiService;
class ServerAddressNotifier;
class ServerProbe;
class SplashSettingsCache;
class ThemeDataProvider;
class ThemeNotifier;
class ToastService;
class TranslationLookup;
class TranslationService;
struct AppSettings;
struct DashboardStats;
struct Project;
struct ProjectStats;
namespace DbSettings {
class AppSettingsNotifier;
}
namespace PrefsSettings {
class AppSettingsNotifier;
}

// The application-wide registry: owns every provider and state holder, creates each on
// first use and keeps it for the life of the process.
class AppContext : public QObject {
    Q_OBJECT

public:
    explicit AppContext(PlatformAdapters adapters, QObject* parent = nullptr);
    ~AppContext() override;

    const PlatformAdapters& adapters() const { return m_adapters; }
    PreferenceStore& preferences() const { return *m_adapters.preferences; }
    CredentialStore& credentials() const { return *m_adapters.credentials; }
    const Clock& clock() const { return *m_adapters.clock; }

    // Binds this registry to a QML engine: the QML singletons of the Plenora module find it
    // there, and the view models QML creates get their services through its binder.
    void attachTo(QQmlEngine* engine);
    static AppContext* of(const QQmlEngine* engine);
    // The services of every view-model type QML creates, read from this registry.
    const ViewModelBinders& binders() const { return m_binders; }

    // Localisation
    // The one translation service of the application.
    TranslationService& translationService();
    // The state holder of the interface language.
    LocaleNotifier* localeProvider();
    // The label lookup that pages watch; the QML singleton I18n.
    TranslationLookup* translationsProvider();
    // Loads the stored language into the translation service; start-up awaits it.
    AsyncProvider<void>* translationServiceProvider();

    // Server clients: one shared exchange, created on first use; the clients follow the
    // server address.
    ServerAddressNotifier* serverAddressProvider();
    // Checks an address the user types before it replaces the current one.
    ServerProbe* serverProbe();
    HttpExchange* httpExchange();
    AuthApiService* authApiService();
    // The single project client; its token follows the session once SessionWiring is up.
    ProjectApiService* projectApiService();
    // The server's change feed, open while the project client holds a token.
    ChangeFeed* changeFeed();
    // Where pages read server data: through the project client, backed by the signed-in
    // account's replica, which follows the session (kept while locked, deleted at logout).
    HierarchyRepository* hierarchyRepository();

    // Session and navigation
    AccessCodeNotifier* accessCodeProvider();
    // The root page stack; its first page is the splash screen.
    Navigator* navigator();
    ToastService* toastService();
    // How long the splash screen shows before it decides (shortened by tests).
    std::chrono::milliseconds splashDelay() const { return m_splashDelay; }
    void setSplashDelay(std::chrono::milliseconds delay) { m_splashDelay = delay; }

    // Appearance and preference-backed settings
    // The appearance state holder (themeProvider).
    ThemeNotifier* themeProvider();
    // The window theme built from it, animated for QML (themeDataProvider).
    ThemeDataProvider* themeDataProvider();
    // The preference-backed settings holder (appSettingsProvider of app_settings_prefs_provider).
    PrefsSettings::AppSettingsNotifier* appSettingsPrefsProvider();

    // Local database (created on first use; the store lives in the adapters' data folder)
    DatabaseConnections& databaseConnections();
    AsyncProvider<std::shared_ptr<AppDatabase>>* databaseProvider();
    AsyncProvider<QList<Project>>* projectsProvider();
    AsyncProvider<QHash<qint64, ProjectStats>>* projectStatsProvider();
    AsyncProvider<DashboardStats>* dashboardStatsProvider();
    // The settings row of the store (the preference-backed settings are another provider).
    AsyncProvider<std::optional<AppSettings>>* dbAppSettingsProvider();
    DbSettings::AppSettingsNotifier* appSettingsNotifierProvider();
    // The copy of the row's dark-mode flag that spares the splash screen opening the store.
    SplashSettingsCache* splashSettingsCache();

    // Backup: export and import of the local store (an import recomputes the store's providers)
    DataService* dataService();

private:
    PlatformAdapters m_adapters;
    ViewModelBinders m_binders;

    // Localisation (created on first use, in dependency order)
    std::unique_ptr<TranslationService> m_translationService;
    std::unique_ptr<LocaleNotifier> m_localeNotifier;
    std::unique_ptr<TranslationLookup> m_translationLookup;
    std::unique_ptr<AsyncProvider<void>> m_translationServiceProvider;

    // Server clients
    ServerAddressNotifier* m_serverAddress = nullptr;
    std::unique_ptr<ServerProbe> m_serverProbe;
    HttpExchange* m_httpExchange = nullptr;
    AuthApiService* m_authApiService = nullptr;
    ProjectApiService* m_projectApiService = nullptr;
    ChangeFeed* m_changeFeed = nullptr;
    HierarchyRepository* m_hierarchyRepository = nullptr;

    // Session and navigation
    std::unique_ptr<AccessCodeNotifier> m_accessCode;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<ToastService> m_toasts;
    std::chrono::milliseconds m_splashDelay{2500};

    // Appearance and preference-backed settings
    ThemeNotifier* m_themeNotifier = nullptr;
    ThemeDataProvider* m_themeDataProvider = nullptr;
    PrefsSettings::AppSettingsNotifier* m_appSettingsPrefs = nullptr;

    // Local database
    std::unique_ptr<DatabaseConnections> m_databaseConnections;
    std::unique_ptr<AsyncProvider<std::shared_ptr<AppDatabase>>> m_databaseProvider;
    std::unique_ptr<AsyncProvider<QList<Project>>> m_projectsProvider;
    std::unique_ptr<AsyncProvider<QHash<qint64, ProjectStats>>> m_projectStatsProvider;
    std::unique_ptr<AsyncProvider<DashboardStats>> m_dashboardStatsProvider;
    std::unique_ptr<AsyncProvider<std::optional<AppSettings>>> m_dbAppSettingsProvider;
    std::unique_ptr<DbSettings::AppSettingsNotifier> m_dbAppSettingsNotifier;
    SplashSettingsCache* m_splashSettingsCache = nullptr;

    // Backup
    DataService* m_dataService = nullptr;
};
