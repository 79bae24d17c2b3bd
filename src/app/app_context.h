#pragma once

#include "app/platform_adapters.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class QQmlEngine;

// --- Local database ---
template <typename T>
class AsyncProvider;
class AppDatabase;
class DatabaseConnections;
struct DashboardStats;
struct ProjectStats;
struct AppSettings;
struct Project;
namespace DbSettings {
class AppSettingsNotifier;
}
// --- end local database ---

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

    // Binds this registry to a QML engine; the QML singletons of the Plenora module find it there.
    void attachTo(QQmlEngine* engine);
    static AppContext* of(const QQmlEngine* engine);

    // --- Local database (created on first use; the store lives in the adapters' data folder) ---
    DatabaseConnections& databaseConnections();
    AsyncProvider<std::shared_ptr<AppDatabase>>* databaseProvider();
    AsyncProvider<QList<Project>>* projectsProvider();
    AsyncProvider<QHash<qint64, ProjectStats>>* projectStatsProvider();
    AsyncProvider<DashboardStats>* dashboardStatsProvider();
    // The settings row of the store (the preference-backed settings are another provider).
    AsyncProvider<std::optional<AppSettings>>* dbAppSettingsProvider();
    DbSettings::AppSettingsNotifier* appSettingsNotifierProvider();
    // --- end local database ---

private:
    PlatformAdapters m_adapters;

    // --- Local database ---
    std::unique_ptr<DatabaseConnections> m_databaseConnections;
    std::unique_ptr<AsyncProvider<std::shared_ptr<AppDatabase>>> m_databaseProvider;
    std::unique_ptr<AsyncProvider<QList<Project>>> m_projectsProvider;
    std::unique_ptr<AsyncProvider<QHash<qint64, ProjectStats>>> m_projectStatsProvider;
    std::unique_ptr<AsyncProvider<DashboardStats>> m_dashboardStatsProvider;
    std::unique_ptr<AsyncProvider<std::optional<AppSettings>>> m_dbAppSettingsProvider;
    std::unique_ptr<DbSettings::AppSettingsNotifier> m_dbAppSettingsNotifier;
    // --- end local database ---
};
