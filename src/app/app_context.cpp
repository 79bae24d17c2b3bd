#include "app/app_context.h"

// --- Local database ---
#include "data/database/database_connections.h"
#include "providers/dashboard_stats_provider.h"
#include "providers/database_provider.h"
#include "providers/project_provider.h"
#include "providers/project_stats_provider.h"
#include "providers/settings_provider.h"
// --- end local database ---

#include <QQmlEngine>

namespace {
constexpr char kEngineProperty[] = "plenoraAppContext";
}

AppContext::AppContext(PlatformAdapters adapters, QObject* parent)
    : QObject(parent), m_adapters(std::move(adapters))
{
}

AppContext::~AppContext() = default;

void AppContext::attachTo(QQmlEngine* engine)
{
    engine->setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

AppContext* AppContext::of(const QQmlEngine* engine)
{
    return qobject_cast<AppContext*>(engine->property(kEngineProperty).value<QObject*>());
}

// --- Local database ---------------------------------------------------------------------

DatabaseConnections& AppContext::databaseConnections()
{
    if (!m_databaseConnections)
        m_databaseConnections = std::make_unique<DatabaseConnections>();
    return *m_databaseConnections;
}

DatabaseProvider* AppContext::databaseProvider()
{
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
    if (!m_dbAppSettingsProvider)
        m_dbAppSettingsProvider = DbSettings::makeAppSettingsProvider(*databaseProvider(), this);
    return m_dbAppSettingsProvider.get();
}

DbSettings::AppSettingsNotifier* AppContext::appSettingsNotifierProvider()
{
    if (!m_dbAppSettingsNotifier) {
        m_dbAppSettingsNotifier =
            std::make_unique<DbSettings::AppSettingsNotifier>(*databaseProvider(), *dbAppSettingsProvider());
    }
    return m_dbAppSettingsNotifier.get();
}
