#pragma once

#include "core/result.h"
#include "data/database/migration.h"
#include "data/database/local_sqlite_connection.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Lives on the database thread and owns the one SQLite connection of a file. Jobs reach it
// as queued calls, so they run one after the other in the order they were issued.
class DatabaseWorker : public QObject {
    Q_OBJECT

public:
    DatabaseWorker(QString path, int busyTimeoutMs);

    // Opens the file and prepares its tables, unless the connection is already open. A
    // failure closes the file again.
    Result<void> open(const std::vector<Migration>& migrations);
    // The same with another preparation of the file than the local store's.
    using Setup = std::function<Result<void>(LocalSqliteConnection&)>;
    Result<void> open(const Setup& setup);
    // Closes the connection and deletes the file with its journals: nothing of it is left.
    Result<void> closeAndRemoveFile();

    // The open connection, or nothing before a successful open().
    LocalSqliteConnection* connection() { return m_connection ? &*m_connection : nullptr; }

private:
    QString m_path;
    int m_busyTimeoutMs;
    std::optional<LocalSqliteConnection> m_connection;
};
