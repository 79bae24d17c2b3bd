#include "data/replica/replica_schema.h"

#include "data/database/local_sqlite_connection.h"

#include <string>

namespace {

// Items are kept once by (level, id). A child points to its parent, and deleting an item
// deletes what hangs below it, so replacing a parent's children drops whole subtrees.
// `batch` marks the rows one reply wrote, so that those it no longer lists can be found.
const char* const kCreateStatements[] = {
    "DROP TABLE IF EXISTS refused_changes",
    "DROP TABLE IF EXISTS outbox",
    "DROP TABLE IF EXISTS dated_tasks",
    "DROP TABLE IF EXISTS figures",
    "DROP TABLE IF EXISTS snapshots",
    "DROP TABLE IF EXISTS items",
    "CREATE TABLE items ("
    " level INTEGER NOT NULL, id INTEGER NOT NULL,"
    " parent_level INTEGER, parent_id INTEGER,"
    " position INTEGER NOT NULL DEFAULT 0, batch INTEGER NOT NULL DEFAULT 0,"
    " name TEXT, description TEXT, color TEXT,"
    " status TEXT NOT NULL, progress INTEGER NOT NULL,"
    " type TEXT, created_at TEXT NOT NULL, estimated_end_date TEXT, due_date TEXT,"
    " child_count INTEGER NOT NULL,"
    " task_count INTEGER NOT NULL DEFAULT 0, done_task_count INTEGER NOT NULL DEFAULT 0,"
    " done_sub_action_count INTEGER NOT NULL DEFAULT 0, done_action_count INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (level, id),"
    " FOREIGN KEY (parent_level, parent_id) REFERENCES items (level, id) ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE INDEX items_by_parent ON items (parent_level, parent_id, position)",
    "CREATE TABLE snapshots (key TEXT PRIMARY KEY, saved_at INTEGER NOT NULL)",
    "CREATE TABLE figures ("
    " singleton INTEGER PRIMARY KEY CHECK (singleton = 1),"
    " total_projects INTEGER NOT NULL, completed_projects INTEGER NOT NULL,"
    " total_tasks INTEGER NOT NULL, completed_tasks INTEGER NOT NULL,"
    " pending_tasks INTEGER NOT NULL, overdue_tasks INTEGER NOT NULL)",
    "CREATE TABLE dated_tasks ("
    " list_key TEXT NOT NULL, position INTEGER NOT NULL,"
    " task_level INTEGER NOT NULL DEFAULT 3 CHECK (task_level = 3), task_id INTEGER NOT NULL,"
    " due_day TEXT, project_name TEXT, project_color TEXT,"
    " PRIMARY KEY (list_key, position),"
    " FOREIGN KEY (task_level, task_id) REFERENCES items (level, id) ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE INDEX dated_tasks_by_task ON dated_tasks (task_level, task_id)",
    // The changes made while the server was out of reach, in the order they go out. Each
    // keeps the idempotency key it is sent with, from before its first sending, so that a
    // change whose reply was lost is sent again under the same key and applied once.
    // `target_id` is the item changed, or for a creation the parent (0 for a project);
    // `created_id` the temporary (negative) id a creation has until the server gives its own.
    "CREATE TABLE outbox ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, idempotency_key TEXT NOT NULL UNIQUE,"
    " kind TEXT NOT NULL, level INTEGER NOT NULL, target_id INTEGER NOT NULL, created_id INTEGER,"
    " body TEXT NOT NULL, label TEXT, applied INTEGER NOT NULL DEFAULT 0)",
    // The changes the server refused, with its message, until the user dismisses them.
    "CREATE TABLE refused_changes ("
    " seq INTEGER PRIMARY KEY, kind TEXT NOT NULL, level INTEGER NOT NULL, label TEXT,"
    " message TEXT NOT NULL, refused_at INTEGER NOT NULL)",
};

} // namespace

Result<void> ReplicaSchema::prepare(LocalSqliteConnection& connection)
{
    // A copy of server data: losing the last writes in a power cut costs one reload, so
    // commits do not wait for the disk.
    for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
        if (Result<void> done = connection.execute(pragma); !done)
            return done;
    }
    const Result<qint64> version = connection.queryInteger("PRAGMA user_version");
    if (!version)
        return Error{version.error()};
    if (version.value() == kCurrentVersion)
        return {};
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&connection]() -> Result<void> {
        for (const char* sql : kCreateStatements) {
            if (Result<void> done = connection.execute(sql); !done)
                return done;
        }
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(kCurrentVersion);
        return connection.execute(setVersion.c_str());
    });
}
