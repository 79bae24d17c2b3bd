#include "sqlite_schema_migrations.h"

#include "sqlite_error.h"

#include <iterator>
#include <string>
#include <vector>

namespace plenora::server {

namespace {

// Every row below a project carries the ids of its ancestors and of its owner, so that
// ownership is one indexed comparison and the counters are kept by plain triggers.
// The counters feed progress and status without scanning the tasks on every read.
constexpr const char* migration1 = R"sql(
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE access_tokens (
    token_hash BLOB PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL
) WITHOUT ROWID;

CREATE TABLE projects (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    description TEXT,
    type TEXT NOT NULL,
    color TEXT NOT NULL,
    estimated_end_date TEXT,
    action_count INTEGER NOT NULL DEFAULT 0,
    done_action_count INTEGER NOT NULL DEFAULT 0,
    done_sub_action_count INTEGER NOT NULL DEFAULT 0,
    task_count INTEGER NOT NULL DEFAULT 0,
    done_task_count INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX projects_by_user ON projects(user_id, created_at);

CREATE TABLE actions (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    description TEXT,
    color TEXT NOT NULL,
    completed INTEGER NOT NULL DEFAULT 0 CHECK (completed IN (0, 1)),
    sub_action_count INTEGER NOT NULL DEFAULT 0,
    done_sub_action_count INTEGER NOT NULL DEFAULT 0,
    task_count INTEGER NOT NULL DEFAULT 0,
    done_task_count INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX actions_by_project ON actions(project_id);
CREATE INDEX actions_by_user ON actions(user_id, project_id);

CREATE TABLE sub_actions (
    id INTEGER PRIMARY KEY,
    action_id INTEGER NOT NULL REFERENCES actions(id) ON DELETE CASCADE,
    project_id INTEGER NOT NULL,
    user_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    description TEXT,
    color TEXT NOT NULL,
    completed INTEGER NOT NULL DEFAULT 0 CHECK (completed IN (0, 1)),
    task_count INTEGER NOT NULL DEFAULT 0,
    done_task_count INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX sub_actions_by_action ON sub_actions(action_id);

CREATE TABLE tasks (
    id INTEGER PRIMARY KEY,
    sub_action_id INTEGER NOT NULL REFERENCES sub_actions(id) ON DELETE CASCADE,
    action_id INTEGER NOT NULL,
    project_id INTEGER NOT NULL,
    user_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    description TEXT,
    color TEXT NOT NULL,
    due_date TEXT,
    completed INTEGER NOT NULL DEFAULT 0 CHECK (completed IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX tasks_by_sub_action ON tasks(sub_action_id);
CREATE INDEX tasks_by_action ON tasks(action_id);
CREATE INDEX tasks_by_due_date ON tasks(user_id, due_date);
CREATE INDEX tasks_open_by_due_date ON tasks(user_id, completed, due_date);

CREATE TRIGGER tasks_counted AFTER INSERT ON tasks BEGIN
    UPDATE sub_actions SET task_count = task_count + 1, done_task_count = done_task_count + NEW.completed
        WHERE id = NEW.sub_action_id;
    UPDATE actions SET task_count = task_count + 1, done_task_count = done_task_count + NEW.completed
        WHERE id = NEW.action_id;
    UPDATE projects SET task_count = task_count + 1, done_task_count = done_task_count + NEW.completed
        WHERE id = NEW.project_id;
END;

CREATE TRIGGER tasks_uncounted AFTER DELETE ON tasks BEGIN
    UPDATE sub_actions SET task_count = task_count - 1, done_task_count = done_task_count - OLD.completed
        WHERE id = OLD.sub_action_id;
    UPDATE actions SET task_count = task_count - 1, done_task_count = done_task_count - OLD.completed
        WHERE id = OLD.action_id;
    UPDATE projects SET task_count = task_count - 1, done_task_count = done_task_count - OLD.completed
        WHERE id = OLD.project_id;
END;

CREATE TRIGGER tasks_recounted AFTER UPDATE OF completed ON tasks WHEN OLD.completed <> NEW.completed BEGIN
    UPDATE sub_actions SET done_task_count = done_task_count + NEW.completed - OLD.completed
        WHERE id = NEW.sub_action_id;
    UPDATE actions SET done_task_count = done_task_count + NEW.completed - OLD.completed
        WHERE id = NEW.action_id;
    UPDATE projects SET done_task_count = done_task_count + NEW.completed - OLD.completed
        WHERE id = NEW.project_id;
END;

CREATE TRIGGER sub_actions_counted AFTER INSERT ON sub_actions BEGIN
    UPDATE actions SET sub_action_count = sub_action_count + 1,
                       done_sub_action_count = done_sub_action_count + NEW.completed
        WHERE id = NEW.action_id;
    UPDATE projects SET done_sub_action_count = done_sub_action_count + NEW.completed
        WHERE id = NEW.project_id;
END;

CREATE TRIGGER sub_actions_uncounted AFTER DELETE ON sub_actions BEGIN
    UPDATE actions SET sub_action_count = sub_action_count - 1,
                       done_sub_action_count = done_sub_action_count - OLD.completed
        WHERE id = OLD.action_id;
    UPDATE projects SET done_sub_action_count = done_sub_action_count - OLD.completed
        WHERE id = OLD.project_id;
END;

CREATE TRIGGER sub_actions_recounted AFTER UPDATE OF completed ON sub_actions
WHEN OLD.completed <> NEW.completed BEGIN
    UPDATE actions SET done_sub_action_count = done_sub_action_count + NEW.completed - OLD.completed
        WHERE id = NEW.action_id;
    UPDATE projects SET done_sub_action_count = done_sub_action_count + NEW.completed - OLD.completed
        WHERE id = NEW.project_id;
END;

CREATE TRIGGER actions_counted AFTER INSERT ON actions BEGIN
    UPDATE projects SET action_count = action_count + 1, done_action_count = done_action_count + NEW.completed
        WHERE id = NEW.project_id;
END;

CREATE TRIGGER actions_uncounted AFTER DELETE ON actions BEGIN
    UPDATE projects SET action_count = action_count - 1, done_action_count = done_action_count - OLD.completed
        WHERE id = OLD.project_id;
END;

CREATE TRIGGER actions_recounted AFTER UPDATE OF completed ON actions WHEN OLD.completed <> NEW.completed BEGIN
    UPDATE projects SET done_action_count = done_action_count + NEW.completed - OLD.completed
        WHERE id = NEW.project_id;
END;
)sql";

// A revision number per user, moved by every write beneath the user's projects, so that a
// reply computed once can be served again until the data changes.
constexpr const char* migration2 = R"sql(
ALTER TABLE users ADD COLUMN data_revision INTEGER NOT NULL DEFAULT 0;

CREATE TRIGGER projects_insert_revision AFTER INSERT ON projects BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = NEW.user_id;
END;

CREATE TRIGGER projects_update_revision AFTER UPDATE ON projects BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = NEW.user_id;
END;

CREATE TRIGGER projects_delete_revision AFTER DELETE ON projects BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = OLD.user_id;
END;

CREATE TRIGGER actions_insert_revision AFTER INSERT ON actions BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = NEW.user_id;
END;

CREATE TRIGGER actions_update_revision AFTER UPDATE ON actions BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = NEW.user_id;
END;

CREATE TRIGGER actions_delete_revision AFTER DELETE ON actions BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = OLD.user_id;
END;

CREATE TRIGGER sub_actions_insert_revision AFTER INSERT ON sub_actions BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = NEW.user_id;
END;

CREATE TRIGGER sub_actions_update_revision AFTER UPDATE ON sub_actions BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = NEW.user_id;
END;

CREATE TRIGGER sub_actions_delete_revision AFTER DELETE ON sub_actions BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = OLD.user_id;
END;

CREATE TRIGGER tasks_insert_revision AFTER INSERT ON tasks BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = NEW.user_id;
END;

CREATE TRIGGER tasks_update_revision AFTER UPDATE ON tasks BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = NEW.user_id;
END;

CREATE TRIGGER tasks_delete_revision AFTER DELETE ON tasks BEGIN
    UPDATE users SET data_revision = data_revision + 1 WHERE id = OLD.user_id;
END;
)sql";

// Failed sign-ins and registrations, counted here rather than in one process's memory so
// that every server sharing the file counts them together.
constexpr const char* migration3 = R"sql(
CREATE TABLE throttled_attempts (
    kind TEXT NOT NULL,
    attempt_key TEXT NOT NULL,
    tag TEXT NOT NULL,
    attempted_at INTEGER NOT NULL
);
CREATE INDEX throttled_attempts_by_key ON throttled_attempts(kind, attempt_key, attempted_at);
CREATE INDEX throttled_attempts_by_time ON throttled_attempts(kind, attempted_at);
)sql";

// Nothing changes in SQLite: one writer at a time never waits for another on the users'
// rows that its triggers move. The number stays in step with the PostgreSQL schema's, where
// the revisions moved to a table of their own.
constexpr const char* migration4 = "";

// Nothing either: the PostgreSQL schema gained the function by which a request's own
// transaction checks its token; SQLite, in the server's process, checks it by a query.
constexpr const char* migration5 = "";

// The tables of the hierarchy, rebuilt by migration 6, parents before their children.
constexpr const char* hierarchyTables[] = {"projects", "actions", "sub_actions", "tasks"};

// The table `table` as it stands, made again as `<table>_rebuilt` with an AUTOINCREMENT id:
// SQLite otherwise gives the id of the newest item, once deleted, to the next one created,
// and a client still showing the deleted item would then edit or delete the new one. The
// text is the table's own CREATE TABLE, as the file keeps it, with those two changes.
std::string autoincrementTable(SqliteConnection& connection, const std::string& table)
{
    auto query = connection.statement("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1");
    query.bind(1, table);
    std::string sql = query.step() ? query.text(0) : std::string();
    const std::string head = "CREATE TABLE " + table + " (";
    const std::string idColumn = "id INTEGER PRIMARY KEY,";
    const std::size_t id = sql.find(idColumn);
    if (sql.rfind(head, 0) != 0 || id == std::string::npos)
        throw SqliteError(0, "la table " + table + " n'a pas la forme attendue pour sa reconstruction");
    sql.replace(id, idColumn.size(), "id INTEGER PRIMARY KEY AUTOINCREMENT,");
    sql.replace(0, head.size(), "CREATE TABLE " + table + "_rebuilt (");
    return sql;
}

// Rebuilds the tables of the hierarchy with AUTOINCREMENT ids, rows and ids kept (the copy
// sets each table's sequence to its highest id). Dropping a table drops its indexes and
// triggers, so they are read first and made again, as they were, on the new tables. Runs
// with foreign keys off (apply()), so that dropping a parent table deletes nothing beneath.
void rebuildWithAutoincrement(SqliteConnection& connection)
{
    std::vector<std::string> indexesAndTriggers;
    {
        auto query = connection.statement(
            "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND sql IS NOT NULL "
            "AND tbl_name IN ('projects', 'actions', 'sub_actions', 'tasks') ORDER BY type, rowid");
        while (query.step())
            indexesAndTriggers.push_back(query.text(0));
    }
    for (const std::string table : hierarchyTables) {
        connection.execute(autoincrementTable(connection, table));
        connection.execute("INSERT INTO " + table + "_rebuilt SELECT * FROM " + table);
    }
    // Children first: their triggers name their parents.
    for (auto table = std::rbegin(hierarchyTables); table != std::rend(hierarchyTables); ++table)
        connection.execute("DROP TABLE " + std::string(*table));
    for (const std::string table : hierarchyTables)
        connection.execute("ALTER TABLE " + table + "_rebuilt RENAME TO " + table);
    for (const auto& sql : indexesAndTriggers)
        connection.execute(sql);
    auto violations = connection.statement("PRAGMA foreign_key_check");
    if (violations.step())
        throw SqliteError(0, "la reconstruction des tables a rompu une clé étrangère");
}

// Replies to writes sent with an Idempotency-Key, kept for a day so that a retried write
// gets its first reply instead of running twice (SqlIdempotencyStore). A reply is stored in
// the transaction of its write; status and reply are empty only inside that transaction.
constexpr const char* migration7 = R"sql(
CREATE TABLE idempotency_keys (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    idempotency_key TEXT NOT NULL,
    route TEXT NOT NULL,
    body_hash BLOB NOT NULL,
    status INTEGER,
    reply TEXT,
    created_at TEXT NOT NULL,
    PRIMARY KEY (user_id, idempotency_key)
) WITHOUT ROWID;
CREATE INDEX idempotency_keys_by_age ON idempotency_keys(created_at);
)sql";

// A step of the schema: SQL text, or code for what SQL text alone cannot do.
struct Migration {
    const char* sql = nullptr;
    void (*run)(SqliteConnection&) = nullptr;
};

constexpr Migration migrations[] = {{migration1}, {migration2}, {migration3}, {migration4}, {migration5},
                                    {nullptr, rebuildWithAutoincrement}, {migration7}};

int userVersion(SqliteConnection& connection)
{
    constexpr int versionColumn = 0;
    auto query = connection.statement("PRAGMA user_version");
    return query.step() ? static_cast<int>(query.integer(versionColumn)) : 0;
}

} // namespace

int SqliteSchemaMigrations::latestVersion()
{
    return static_cast<int>(std::size(migrations));
}

void SqliteSchemaMigrations::apply(SqliteConnection& connection, int targetVersion)
{
    // WAL lets readers go on while one request writes; the mode is stored in the file.
    connection.execute("PRAGMA journal_mode = WAL");
    // A table rebuilt in a migration is dropped with rows that others still name: the
    // cascades must not run then. The setting only changes outside a transaction.
    connection.execute("PRAGMA foreign_keys = OFF");
    connection.execute("BEGIN EXCLUSIVE");
    try {
        const int version = userVersion(connection);
        if (version > latestVersion())
            throw SqliteError(0, "la base de données a été créée par une version plus récente du serveur");
        for (int next = version + 1; next <= targetVersion; ++next) {
            const Migration& migration = migrations[next - 1];
            if (migration.run)
                migration.run(connection);
            else
                connection.execute(migration.sql);
            connection.execute("PRAGMA user_version = " + std::to_string(next));
        }
        connection.execute("COMMIT");
    } catch (...) {
        connection.execute("ROLLBACK");
        connection.execute("PRAGMA foreign_keys = ON");
        throw;
    }
    connection.execute("PRAGMA foreign_keys = ON");
}

} // namespace plenora::server
