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

// The open local store. Every copy of the application's database object for one file shares
// that file's single connection.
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

private:
    std::shared_ptr<DatabaseConnection> m_connection;
};
