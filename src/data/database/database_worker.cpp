#include "data/database/database_worker.h"

#include "data/database/database_setup.h"

#include <QDir>
#include <QFileInfo>

DatabaseWorker::DatabaseWorker(QString path, int busyTimeoutMs)
    : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs)
{
}

Result<void> DatabaseWorker::open(const std::vector<Migration>& migrations)
{
    if (m_connection)
        return {};

    const QString directory = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(directory))
        return Error{QStringLiteral("le dossier « %1 » ne peut pas être créé").arg(QDir::toNativeSeparators(directory))};

    Result<LocalSqliteConnection> opened = LocalSqliteConnection::open(m_path, m_busyTimeoutMs);
    if (!opened)
        return Error{opened.error()};
    if (Result<void> prepared = DatabaseSetup::run(opened.value(), migrations); !prepared)
        return prepared; // the connection closes as `opened` goes away
    m_connection.emplace(std::move(opened).value());
    return {};
}
