/*
 * Brings a freshly opened file to the current schema version. The version stored in the file picks
 * the path: nothing more to do, table creation, a chain of migrations, or only a new version
 * number. Whatever changes the file runs inside one exclusive transaction together with the
 * version update, so a failure on the way leaves both the tables and the old number as they were.
 */
#include "data/database/database_setup.h"

#include "data/database/schema.h"
#include "data/database/local_sqlite_connection.h"

#include <string>

namespace {

// Stops at the first failure; the statements already run are undone by the rollback in run().
Result<void> executeAll(LocalSqliteConnection& connection, const std::vector<const char*>& statements)
{
    for (const char* sql : statements) {
        if (Result<void> done = connection.execute(sql); !done)
            return done;
    }
    return {};
}

} // namespace

Result<void> DatabaseSetup::run(LocalSqliteConnection& connection, const std::vector<Migration>& migrations)
{
    if (Result<void> configured = connection.execute("PRAGMA foreign_keys = ON"); !configured)
        return configured;

    const Result<qint64> version = connection.queryInteger("PRAGMA user_version");
    if (!version)
        return Error{version.error()};
    if (version.value() == Schema::kCurrentVersion)
        return {};
    if (version.value() < 0)
        return Error{QStringLiteral("version de schéma inconnue (%1)").arg(version.value())};

    if (Result<void> begun = connection.execute("BEGIN EXCLUSIVE"); !begun)
        return begun;
    Result<void> stepped = applyVersionStep(connection, int(version.value()), migrations);
    if (stepped)
        stepped = connection.execute("COMMIT");
    // Some errors make SQLite roll back by itself, and a second ROLLBACK would then fail. The
    // result of this one is ignored so that the caller gets the error that caused it.
    if (!stepped && connection.inTransaction())
        connection.execute("ROLLBACK");
    return stepped;
}

Result<void> DatabaseSetup::applyVersionStep(LocalSqliteConnection& connection, int fileVersion,
                                             const std::vector<Migration>& migrations)
{
    Result<void> changed;
    // SQLite reports 0 for a file whose version was never set, which is how a new file is
    // recognised.
    if (fileVersion == 0)
        changed = executeAll(connection, Schema::createStatements());
    else if (fileVersion < Schema::kCurrentVersion)
        changed = upgrade(connection, fileVersion, migrations);
    // A file written by a newer version keeps its tables; only its version is set back.
    if (!changed)
        return changed;
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(Schema::kCurrentVersion);
    return connection.execute(setVersion.c_str());
}

Result<void> DatabaseSetup::upgrade(LocalSqliteConnection& connection, int fileVersion,
                                    const std::vector<Migration>& migrations)
{
    // Follow the chain of steps from the file's version; a step that would go beyond the
    // current version is never part of it.
    int version = fileVersion;
    while (version < Schema::kCurrentVersion) {
        const Migration* next = nullptr;
        for (const Migration& migration : migrations) {
            // Requiring a higher end version makes every round advance, so the loop ends. With a
            // current version of 4, steps 1 to 2 and 2 to 4 take a file from 1 to 4. If several
            // steps fit, the first in the list wins.
            if (migration.startVersion == version && migration.endVersion > version
                && migration.endVersion <= Schema::kCurrentVersion) {
                next = &migration;
                break;
            }
        }
        if (!next) {
            return Error{QStringLiteral("aucune migration ne mène de la version %1 à la version %2")
                             .arg(version)
                             .arg(Schema::kCurrentVersion)};
        }
        if (Result<void> applied = executeAll(connection, next->statements); !applied)
            return Error{QStringLiteral("la migration %1 a échoué : %2").arg(next->name, applied.error())};
        version = next->endVersion;
    }
    return addMissingColumns(connection);
}

Result<void> DatabaseSetup::addMissingColumns(LocalSqliteConnection& connection)
{
    for (const Schema::MissingColumn& missing : Schema::upgradeCompletion()) {
        Result<LocalSqliteStatement> query =
            connection.prepare("SELECT COUNT(*) FROM pragma_table_info(:table) WHERE name = :column");
        if (!query)
            return Error{query.error()};
        query.value().bindText("table", QString::fromUtf8(missing.table));
        query.value().bindText("column", QString::fromUtf8(missing.column));
        const Result<bool> row = query.value().step();
        if (!row)
            return Error{row.error()};
        // COUNT(*) gives one row even when nothing matches; a count above 0 means the column is
        // there and must not be added twice.
        if (row.value() && query.value().columnInteger(0) > 0)
            continue;
        if (Result<void> added = connection.execute(missing.addStatement); !added)
            return added;
    }
    return {};
}
