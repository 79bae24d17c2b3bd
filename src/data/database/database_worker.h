#pragma once

#include "core/result.h"
#include "data/database/migration.h"
#include "data/database/local_sqlite_connection.h"

#include <QObject>
#include <QString>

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

    // The open connection, or nothing before a successful open().
    LocalSqliteConnection* connection() { return m_connection ? &*m_connection : nullptr; }

private:
    QString m_path;
    int m_busyTimeoutMs;
    std::optional<LocalSqliteConnection> m_connection;
};
