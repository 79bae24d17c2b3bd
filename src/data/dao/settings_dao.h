#pragma once

#include "data/database/database_connection.h"
#include "data/models/app_settings.h"

#include <optional>

class LocalSqliteConnection;

// Reads and writes the one settings row (`AppSettings`, `id` 1). Every operation runs on the
// database thread and completes on the caller's thread.
class SettingsDao {
public:
    explicit SettingsDao(DatabaseConnection& connection) : m_connection(connection) {}

    // Completes with the row, or with none when there is no row with `id` 1.
    void getSettings(QObject* context, DatabaseConnection::Completion<std::optional<AppSettings>> done) const;
    // Rejects a record whose `id` already has a row; completes with that `id`.
    void insertSettings(const AppSettings& settings, QObject* context, DatabaseConnection::Completion<qint64> done) const;
    // Writes every column of the row with the record's `id`; no row changes when there is none.
    void updateSettings(const AppSettings& settings, QObject* context, DatabaseConnection::Completion<void> done) const;

    // The SQL of getSettings, for work on the database thread that steps through the row itself.
    static const char* selectSql();
    // The query of getSettings, for work that already runs on the database thread.
    static Result<std::optional<AppSettings>> select(LocalSqliteConnection& connection);
    // Writes every column of the row with the record's `id`, inserting the row when there is
    // none; on the database thread.
    static Result<void> writeOver(LocalSqliteConnection& connection, const AppSettings& settings);

private:
    DatabaseConnection& m_connection;
};
