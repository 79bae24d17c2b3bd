#pragma once

#include "core/result.h"
#include "data/database/migration.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DatabaseConnection;
class DatabaseConnections;
class ProjectDao;
class SectionDao;
class SettingsDao;
class SubtaskDao;
class TaskDao;
class TaskHistoryDao;

// The open local store, with one data access object per table the application uses, each
// created on its first request. Every database object for one file shares that file's single
// connection.
class AppDatabase {
public:
    using OpenCompletion = std::function<void(Result<std::shared_ptr<AppDatabase>>)>;

    explicit AppDatabase(std::shared_ptr<DatabaseConnection> connection);
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // Opens `fileName` inside `directory` (created with its parents when missing) and prepares
    // its tables with `migrations`; completes on the calling thread with the open database or
    // with the error that stopped it. A file whose connection is already open is not prepared
    // again.
    static void open(DatabaseConnections& connections, const QString& directory, const QString& fileName,
                     std::vector<Migration> migrations, QObject* context, OpenCompletion done);

    DatabaseConnection& connection() const { return *m_connection; }

    ProjectDao& projectDao() const;
    SectionDao& sectionDao() const;
    TaskDao& taskDao() const;
    SubtaskDao& subtaskDao() const;
    TaskHistoryDao& taskHistoryDao() const;
    SettingsDao& settingsDao() const;

private:
    std::shared_ptr<DatabaseConnection> m_connection;
    mutable std::unique_ptr<ProjectDao> m_projectDao;
    mutable std::unique_ptr<SectionDao> m_sectionDao;
    mutable std::unique_ptr<TaskDao> m_taskDao;
    mutable std::unique_ptr<SubtaskDao> m_subtaskDao;
    mutable std::unique_ptr<TaskHistoryDao> m_taskHistoryDao;
    mutable std::unique_ptr<SettingsDao> m_settingsDao;
};
