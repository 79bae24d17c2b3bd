/*
 * Opens the local store and hands out the data access objects for its tables. open() takes the
 * file's connection from the registry, lets it run the opening sequence on its database thread,
 * and wraps it in an AppDatabase once that has succeeded. Failures reach the same completion, with
 * a message that names the file. The accessors then build their objects on first use, over the one
 * shared connection.
 */
#include "data/database/app_database.h"

#include "data/database/database_connection.h"
#include "data/database/database_connections.h"
#include "data/dao/project_dao.h"
#include "data/dao/section_dao.h"
#include "data/dao/settings_dao.h"
#include "data/dao/subtask_dao.h"
#include "data/dao/task_dao.h"
#include "data/dao/task_history_dao.h"

#include <QDir>
#include <QMetaObject>

namespace {

// The check and the creation take no lock, so the accessors have to be called from one thread.
template <typename Dao>
Dao& lazily(std::unique_ptr<Dao>& dao, DatabaseConnection& connection)
{
    if (!dao)
        dao = std::make_unique<Dao>(connection);
    return *dao;
}

QString openFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Impossible d'ouvrir la base de données locale « %1 » : %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

AppDatabase::AppDatabase(std::shared_ptr<DatabaseConnection> connection) : m_connection(std::move(connection)) {}

// Defined here because destroying the unique_ptr members needs the complete DAO types, which the
// header only forward-declares.
AppDatabase::~AppDatabase() = default;

void AppDatabase::open(DatabaseConnections& connections, const QString& directory, const QString& fileName,
                       std::vector<Migration> migrations, QObject* context, OpenCompletion done)
{
    // Queued rather than called directly, so that `done` runs after open() has returned, as it
    // does when a connection is really opened.
    if (directory.isEmpty()) {
        // Never fall back to the working directory: the store would move with it.
        QMetaObject::invokeMethod(
            context ? context : &connections,
            [done, fileName] {
                done(Error{openFailure(fileName, QStringLiteral("aucun dossier de données n'est configuré"))});
            },
            Qt::QueuedConnection);
        return;
    }

    const std::shared_ptr<DatabaseConnection> connection =
        connections.connectionFor(QDir(directory).filePath(fileName));
    // The registry keeps the connection alive; the pending completion must not.
    const std::weak_ptr<DatabaseConnection> weakConnection = connection;
    // Copied now, since the error message needs the path even if the connection is gone when the
    // completion runs.
    const QString path = connection->path();
    connection->open(std::move(migrations), context, [weakConnection, path, done](Result<void> opened) {
        std::shared_ptr<DatabaseConnection> connection = weakConnection.lock();
        if (!opened)
            done(Error{openFailure(path, opened.error())});
        else if (!connection)
            done(Error{openFailure(path, QStringLiteral("la base de données a été fermée"))});
        else
            done(std::make_shared<AppDatabase>(std::move(connection)));
    });
}

ProjectDao& AppDatabase::projectDao() const
{
    return lazily(m_projectDao, *m_connection);
}

SectionDao& AppDatabase::sectionDao() const
{
    return lazily(m_sectionDao, *m_connection);
}

TaskDao& AppDatabase::taskDao() const
{
    return lazily(m_taskDao, *m_connection);
}

SubtaskDao& AppDatabase::subtaskDao() const
{
    return lazily(m_subtaskDao, *m_connection);
}

TaskHistoryDao& AppDatabase::taskHistoryDao() const
{
    return lazily(m_taskHistoryDao, *m_connection);
}

SettingsDao& AppDatabase::settingsDao() const
{
    return lazily(m_settingsDao, *m_connection);
}
