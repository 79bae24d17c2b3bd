// The database file: created in WAL mode with the current schema and owner-only rights,
// upgraded in place from an older schema with its data kept, and refused when a newer
// server wrote it.
#include "test_server.h"

#include "sqlite_schema_migrations.h"
#include "sqlite_connection.h"
#include "sqlite_error.h"
#include "sqlite_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace plenora::server;

namespace {

std::string pragma(SqliteConnection& connection, const std::string& name)
{
    auto query = connection.statement("PRAGMA " + name);
    return query.step() ? query.text(0) : std::string();
}

FixedServerClock testClock()
{
    return FixedServerClock(std::chrono::system_clock::time_point{}, *CalendarDate::parse("2025-06-15"));
}

#ifndef _WIN32
// The rights of a file as octal digits, "600"; "absent" when it does not exist.
QString fileMode(const std::string& path)
{
    struct stat status {};
    // Any failure of stat is reported as "absent", not only a missing file.
    if (::stat(path.c_str(), &status) != 0)
        return QStringLiteral("absent");
    // The mask drops the file type bits, and base 8 gives the familiar form, "600" for 0600.
    return QString::number(status.st_mode & 0777, 8);
}

void writeFile(const std::string& path, mode_t mode)
{
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The mode is set after creation because the umask does not apply to chmod. Under umask 022,
    // creating the file with 0664 would give 0644.
    QCOMPARE(::chmod(path.c_str(), mode), 0);
}
#endif

} // namespace

class ServerStoreTest : public QObject {
    Q_OBJECT

private slots:
    void newFileHasTheCurrentSchemaInWalMode()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath("new.db").toStdString();
        const auto clock = testClock();
        SqliteStore store(path, clock, 1);
        // WAL mode and the schema version are recorded in the file, so a separate connection sees
        // what the store really wrote.
        SqliteConnection connection(path);
        QCOMPARE(pragma(connection, "journal_mode"), std::string("wal"));
        QCOMPARE(pragma(connection, "user_version"), std::to_string(SqliteSchemaMigrations::latestVersion()));
    }

    // The store's commit mark stays the same while the file is only read, and moves with a
    // commit from any connection: its own, another store's on the file, or a bare one's.
    void theCommitMarkMovesWithEveryCommitAndOnlyThen()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath("marked.db").toStdString();
        const auto clock = testClock();
        SqliteStore store(path, clock, 2);
        SqliteStore other(path, clock, 1);
        SqliteConnection bare(path);
        auto& accounts = store.accounts();
        const auto user = accounts.createUser(NewUser{"Alice", "alice@example.com", "hash"});
        QVERIFY(user);

        auto mark = accounts.commitMark();
        QVERIFY(mark);
        QVERIFY(!accounts.grantOfToken("absent", ""));
        QVERIFY(other.accounts().credentialsByEmail("alice@example.com"));
        pragma(bare, "user_version");
        QCOMPARE(accounts.commitMark(), mark);

        const std::vector<std::pair<const char*, std::function<void()>>> commits{
            {"own", [&] { accounts.addAccessToken(user->id, "first"); }},
            {"other store", [&] { other.accounts().revokeAccessToken("first"); }},
            {"bare connection", [&] { bare.execute("UPDATE users SET name = 'Alicia'"); }},
        };
        for (const auto& [who, commit] : commits) {
            commit();
            const auto moved = accounts.commitMark();
            QVERIFY2(moved && moved != mark, who);
            mark = moved;
        }
    }

    void databaseFilesAreOwnerOnly_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("leftoversExist");
        QTest::newRow("new file") << false << false;
        QTest::newRow("file of an older version, readable by all") << true << false;
        QTest::newRow("with -wal and -shm left readable by all") << true << true;
    }

    void databaseFilesAreOwnerOnly()
    {
#ifdef _WIN32
        QSKIP("file rights are ACLs here, inherited from the per-user data folder");
#else
        QFETCH(bool, fileExists);
        QFETCH(bool, leftoversExist);
        // The usual umask, which lets everyone read what a process creates.
        const mode_t previousMask = ::umask(022);
        QTemporaryDir folder;
        const std::string path = folder.filePath("rights.db").toStdString();
        if (fileExists) {
            // The temporary connection closes at the end of this statement and leaves a file that
            // the store did not create.
            SqliteConnection(path).execute("CREATE TABLE earlier (id INTEGER)");
            // Confirms that the file starts out readable by all. Otherwise the later 600 would not
            // prove that the store tightened it.
            QCOMPARE(fileMode(path), QStringLiteral("644"));
        }
        if (leftoversExist) {
            writeFile(path + "-wal", 0644);
            writeFile(path + "-shm", 0664);
        }
        const auto clock = testClock();
        {
            SqliteStore store(path, clock, 2);
            // A write makes SQLite create the -wal and -shm files if they are not there yet.
            QVERIFY(store.accounts().createUser(NewUser{"Alice", "alice@example.com", "hash"}));
            // Checked while the store is open, because SQLite normally deletes the -wal and -shm
            // files when the last connection closes.
            for (const std::string suffix : {"", "-wal", "-shm"})
                QCOMPARE(fileMode(path + suffix), QStringLiteral("600"));
        }
        ::umask(previousMask);
#endif
    }

    void olderFileIsUpgradedWithItsData()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath("old.db").toStdString();
        std::int64_t userId = 0;
        {
            // A file as the first schema left it, with one account and its project.
            SqliteConnection connection(path);
            // Stops at version 1, so the store opened below has every later migration still to
            // run.
            SqliteSchemaMigrations::apply(connection, 1);
            auto inserted = connection.statement("INSERT INTO users (name, email, password_hash, created_at) "
                                                 "VALUES ('Alice', 'alice@example.com', 'hash', "
                                                 "'2025-01-01T00:00:00.000Z') RETURNING id");
            // The new id arrives as a result row, so the statement must be stepped before the
            // column is read.
            QVERIFY(inserted.step());
            userId = inserted.integer(0);
            // The literal user_id 1 is the id that the first account gets in an empty table, and
            // the list by userId below relies on the two being equal.
            connection.execute("INSERT INTO projects (user_id, name, type, color, created_at, updated_at) "
                               "VALUES (1, 'Ancien', 'general', '#3B82F6', '2025-01-01T00:00:00.000Z', "
                               "'2025-01-01T00:00:00.000Z')");
            QCOMPARE(pragma(connection, "user_version"), std::string("1"));
        }
        const auto clock = testClock();
        // Opening the store is what runs the upgrade; no separate call is made.
        SqliteStore upgraded(path, clock, 1);
        SqliteConnection connection(path);
        QCOMPARE(pragma(connection, "user_version"), std::to_string(SqliteSchemaMigrations::latestVersion()));
        const auto projects = upgraded.projects().list(userId);
        QCOMPARE(projects.size(), std::size_t{1});
        QCOMPARE(projects[0].name, std::string("Ancien"));
        // Writes work on the upgraded file, counters included.
        ItemFields fields;
        fields.name = "Nouvelle";
        QVERIFY(upgraded.actions().create(userId, projects[0].id, fields));
        // The project was inserted before the upgrade, so a count of 1 shows that its counter
        // starts from zero and follows new writes.
        QCOMPARE(upgraded.projects().item(userId, projects[0].id)->actionCount, std::int64_t{1});
    }

    void tablesRebuiltForAutoincrementKeepRowsIdsTriggersAndCascades()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath("before-autoincrement.db").toStdString();
        const auto schemaOf = [](SqliteConnection& connection, const char* type) {
            std::vector<std::string> sql;
            auto rows = connection.statement("SELECT name || ':' || sql FROM sqlite_master WHERE type = ?1 "
                                             "AND tbl_name IN ('projects', 'actions', 'sub_actions', 'tasks') "
                                             "ORDER BY name");
            rows.bind(1, std::string_view(type));
            while (rows.step())
                sql.push_back(rows.text(0));
            return sql;
        };
        std::vector<std::string> triggersBefore;
        std::vector<std::string> indexesBefore;
        {
            // A file of the schema before the rebuild: one project with an action, a
            // sub-action and two tasks, the newest of which (id 7) was deleted.
            SqliteConnection connection(path);
            SqliteSchemaMigrations::apply(connection, 5);
            connection.execute(
                "INSERT INTO users (id, name, email, password_hash, created_at) "
                "VALUES (1, 'Alice', 'alice@example.com', 'hash', '2025-01-01T00:00:00.000Z');"
                "INSERT INTO projects (id, user_id, name, type, color, created_at, updated_at) "
                "VALUES (4, 1, 'Ancien', 'general', '#3B82F6', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z');"
                "INSERT INTO actions (id, project_id, user_id, name, color, created_at, updated_at) "
                "VALUES (5, 4, 1, 'A', '#3B82F6', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z');"
                "INSERT INTO sub_actions (id, action_id, project_id, user_id, name, color, created_at, updated_at) "
                "VALUES (3, 5, 4, 1, 'S', '#3B82F6', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z');"
                "INSERT INTO tasks (id, sub_action_id, action_id, project_id, user_id, name, color, created_at, "
                "updated_at) VALUES (6, 3, 5, 4, 1, 'T', '#3B82F6', '2025-01-01T00:00:00.000Z', "
                "'2025-01-01T00:00:00.000Z');");
            triggersBefore = schemaOf(connection, "trigger");
            indexesBefore = schemaOf(connection, "index");
            QVERIFY(!triggersBefore.empty());
        }
        const auto clock = testClock();
        SqliteStore upgraded(path, clock, 1);
        {
            SqliteConnection connection(path);
            QVERIFY(schemaOf(connection, "trigger") == triggersBefore);
            QVERIFY(schemaOf(connection, "index") == indexesBefore);
            auto tables = connection.statement("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                               "AND name IN ('projects', 'actions', 'sub_actions', 'tasks') "
                                               "AND sql LIKE '%id INTEGER PRIMARY KEY AUTOINCREMENT%'");
            QVERIFY(tables.step());
            QCOMPARE(tables.integer(0), std::int64_t{4});
        }
        const auto project = upgraded.projects().item(1, 4);
        QVERIFY(project);
        QCOMPARE(project->taskCount, std::int64_t{1});
        QCOMPARE(project->actions.size(), std::size_t{1});
        QCOMPARE(project->actions[0].id, std::int64_t{5});
        const auto oldTask = upgraded.tasks().item(1, 6);
        QVERIFY(oldTask);
        QCOMPARE(oldTask->name, std::string("T"));
        // The counters' and revisions' triggers work on the new tables.
        ItemFields fields;
        fields.name = "Nouvelle";
        const auto task = upgraded.tasks().create(1, 3, fields);
        QVERIFY(task);
        QCOMPARE(upgraded.projects().item(1, 4)->taskCount, std::int64_t{2});
        // The newest task deleted, the next one still gets an id of its own.
        QVERIFY(upgraded.tasks().remove(1, task->id));
        const auto next = upgraded.tasks().create(1, 3, fields);
        QVERIFY(next && next->id > task->id);
        // And deleting the project still takes everything beneath it.
        QVERIFY(upgraded.projects().remove(1, 4));
        SqliteConnection connection(path);
        auto left = connection.statement("SELECT (SELECT count(*) FROM actions) + (SELECT count(*) FROM sub_actions) "
                                         "+ (SELECT count(*) FROM tasks)");
        QVERIFY(left.step());
        QCOMPARE(left.integer(0), std::int64_t{0});
    }

    void fileOfANewerServerIsRefused()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath("newer.db").toStdString();
        {
            SqliteConnection connection(path);
            // Only the version is set, one above the latest known, so nothing but that number can
            // cause the refusal. The block closes the connection before the store opens the file.
            connection.execute("PRAGMA user_version = " + std::to_string(SqliteSchemaMigrations::latestVersion() + 1));
        }
        const auto clock = testClock();
        QVERIFY_THROWS_EXCEPTION(SqliteError, SqliteStore(path, clock, 1));
    }

    void fileThatIsNotADatabaseIsRefused()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("text.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content must not be empty, since SQLite takes an empty file for a new database.
        // These bytes lack the header that a database file starts with.
        file.write(QByteArray(4096, 'x'));
        file.close();
        const auto clock = testClock();
        QVERIFY_THROWS_EXCEPTION(SqliteError, SqliteStore(path.toStdString(), clock, 1));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(ServerStoreTest)
#include "server_store_test.moc"
