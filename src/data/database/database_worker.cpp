/*
 * Opens, prepares and deletes the database file on behalf of queued jobs. The connection is stored
 * only once its setup has succeeded, so connection() never hands out a half-prepared one.
 */
#include "data/database/database_worker.h"

#include "data/database/database_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DatabaseWorker::DatabaseWorker(QString path, int busyTimeoutMs)
    : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs)
{
}

Result<void> DatabaseWorker::open(const std::vector<Migration>& migrations)
{
    // Capturing by reference is enough: the setup is called before open() returns.
    return open([&migrations](LocalSqliteConnection& connection) { return DatabaseSetup::run(connection, migrations); });
}

Result<void> DatabaseWorker::open(const Setup& setup)
{
    if (m_connection)
        return {};

    const QString directory = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(directory))
        return Error{QStringLiteral("le dossier « %1 » ne peut pas être créé").arg(QDir::toNativeSeparators(directory))};

    Result<LocalSqliteConnection> opened = LocalSqliteConnection::open(m_path, m_busyTimeoutMs);
    if (!opened)
        return Error{opened.error()};
    if (Result<void> prepared = setup(opened.value()); !prepared)
        return prepared; // the connection closes as `opened` goes away
    m_connection.emplace(std::move(opened).value());
    return {};
}

Result<void> DatabaseWorker::closeAndRemoveFile()
{
    // Closing comes first, because Windows refuses to delete a file that is still open.
    m_connection.reset();
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile file(m_path + suffix);
        // Files that do not exist are skipped, so removing an already deleted database succeeds.
        if (file.exists() && !file.remove())
            return Error{QStringLiteral("le fichier « %1 » ne peut pas être supprimé")
                             .arg(QDir::toNativeSeparators(file.fileName()))};
    }
    return {};
}
