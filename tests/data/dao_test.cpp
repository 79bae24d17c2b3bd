/*
 * Runs the data-access objects of the local database against a real SQLite file in a temporary
 * folder. A test first calls openDatabase(), which sets m_database and can fill the file with raw
 * SQL beforehand. Records then go in through the insert overloads and come back through the same
 * DAOs, or through SqliteFile, which reads the file by its path and so shows what was really
 * stored. DAO calls deliver their outcome to a callback, which await() turns into a returned
 * Result. init() and cleanup() give each test its own folder, connections and database.
 */
#include "data/dao/project_dao.h"
#include "data/dao/section_dao.h"
#include "data/dao/settings_dao.h"
#include "data/dao/subtask_dao.h"
#include "data/dao/task_dao.h"
#include "data/dao/task_history_dao.h"
#include "data/database/app_database.h"
#include "data/database/database_connections.h"
#include "data/database/schema.h"
#include "data/database/local_sqlite_connection.h"
#include "support/await_result.h"
#include "support/sqlite_file.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

// The id stays empty so that the database picks it, and createdAt also fills updatedAt.
Project project(qint64 createdAt, const QString& name = QStringLiteral("p"))
{
    return Project{std::nullopt, name, QStringLiteral("d"), 0xFF00FF00, createdAt, createdAt};
}

// The name comes from the position, so position 3 gives "s3". An id is passed only when a test
// needs to fix it.
Section section(qint64 position, std::optional<qint64> id = std::nullopt)
{
    return Section{id, 1, QStringLiteral("s%1").arg(position), 0xFF112233, QStringLiteral("folder"), position};
}

Task task(qint64 createdAt, std::optional<qint64> deadline = std::nullopt)
{
    return Task{std::nullopt, 1, 1, QStringLiteral("t"), QString(), QString(), QString(), deadline, 0, createdAt, createdAt};
}

// Keeps the order of the records and never sorts, since the order is what the callers check. The
// member pointer lets one helper serve several record types.
template <typename T>
QList<qint64> keys(const QList<T>& records, qint64 T::*field)
{
    QList<qint64> values;
    for (const T& record : records)
        values << record.*field;
    return values;
}

} // namespace

class DaoTest : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, so this order agrees with cleanup():
    // database, connections, then the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DatabaseConnections> m_connections;
    std::shared_ptr<AppDatabase> m_database;

    // Needs the folder made by init(). It names the same file as openDatabase() opens, so
    // SqliteFile and the DAOs look at the same data.
    QString path() const { return m_dir->filePath(QString::fromLatin1(Schema::kFileName)); }

    // Opens the file of the test's folder, after `fixture` has prepared it when given.
    void openDatabase(const QStringList& fixture = {})
    {
        // The fixture must run before the open, so that AppDatabase finds an existing file with
        // its own tables and user_version.
        if (!fixture.isEmpty())
            SqliteFile::execute(path(), fixture);
        const auto opened = awaitResult<std::shared_ptr<AppDatabase>>([&](auto done) {
            AppDatabase::open(*m_connections, m_dir->path(), QString::fromLatin1(Schema::kFileName),
                              Schema::registeredMigrations(), this, done);
        });
        QVERIFY_OK(opened);
        m_database = opened.value();
    }

    // T appears only in the return type and cannot be deduced, so callers spell it out, as in
    // await<void>(...). The test object is handed on as the context of the call.
    template <typename T, typename Operation>
    Result<T> await(Operation operation)
    {
        return awaitResult<T>([&](auto done) { operation(this, done); });
    }

    Result<QList<Project>> allProjects()
    {
        return await<QList<Project>>([&](QObject* c, auto done) { m_database->projectDao().getAllProjects(c, done); });
    }
    Result<QList<Task>> allTasks()
    {
        return await<QList<Task>>([&](QObject* c, auto done) { m_database->taskDao().getAllTasks(c, done); });
    }
    // Two layers to test: the Result tells whether the query worked, the optional inside whether a
    // settings row exists.
    Result<std::optional<AppSettings>> storedSettings()
    {
        return await<std::optional<AppSettings>>([&](QObject* c, auto done) { m_database->settingsDao().getSettings(c, done); });
    }
    // The record's type selects the overload, and so the DAO. The value of the Result is the id of
    // the new row.
    Result<qint64> insert(const Project& record)
    {
        return await<qint64>([&](QObject* c, auto done) { m_database->projectDao().insertProject(record, c, done); });
    }
    Result<qint64> insert(const Section& record)
    {
        return await<qint64>([&](QObject* c, auto done) { m_database->sectionDao().insertSection(record, c, done); });
    }
    Result<qint64> insert(const Task& record)
    {
        return await<qint64>([&](QObject* c, auto done) { m_database->taskDao().insertTask(record, c, done); });
    }
    Result<qint64> insert(const Subtask& record)
    {
        return await<qint64>([&](QObject* c, auto done) { m_database->subtaskDao().insertSubtask(record, c, done); });
    }
    Result<qint64> insert(const TaskHistory& record)
    {
        return await<qint64>([&](QObject* c, auto done) { m_database->taskHistoryDao().insertHistory(record, c, done); });
    }
    Result<qint64> insert(const AppSettings& record)
    {
        return await<qint64>([&](QObject* c, auto done) { m_database->settingsDao().insertSettings(record, c, done); });
    }

private slots:
    // Qt Test calls this before each test function, and again before each row of a data-driven
    // one.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_connections = std::make_unique<DatabaseConnections>(0);
    }

    // Releases in order of dependence: the database was opened with the connections, and the
    // folder holds its file. QTemporaryDir deletes the folder when destroyed, which an open file
    // can prevent on some platforms.
    void cleanup()
    {
        m_database.reset();
        m_connections.reset();
        m_dir.reset();
    }

    // The values go in neither ascending nor descending, so a query without an ORDER BY cannot
    // pass by luck: 20, 50, 10 must come back as 50, 20, 10.
    void queriesGiveTheirOrder()
    {
        openDatabase();
        for (qint64 createdAt : {20, 50, 10})
            QVERIFY_OK(insert(project(createdAt)));
        for (qint64 position : {3, 1, 2})
            QVERIFY_OK(insert(section(position)));
        for (qint64 createdAt : {7, 9, 8})
            QVERIFY_OK(insert(task(createdAt)));
        for (qint64 position : {2, 0, 1})
            QVERIFY_OK(insert(Subtask{std::nullopt, 1, QStringLiteral("s"), false, position}));
        for (qint64 timestamp : {100, 300, 200})
            QVERIFY_OK(insert(TaskHistory{std::nullopt, 1, "c", "o", "n", timestamp}));

        // Projects, tasks and history come newest first; sections and subtasks come by rising
        // position.
        QCOMPARE(keys(allProjects().value(), &Project::createdAt), (QList<qint64>{50, 20, 10}));
        QCOMPARE(keys(allTasks().value(), &Task::createdAt), (QList<qint64>{9, 8, 7}));
        const auto sections = await<QList<Section>>([&](QObject* c, auto done) { m_database->sectionDao().getAllSections(c, done); });
        QCOMPARE(keys(sections.value(), &Section::position), (QList<qint64>{1, 2, 3}));
        const auto subtasks = await<QList<Subtask>>([&](QObject* c, auto done) { m_database->subtaskDao().getAllSubtasks(c, done); });
        QCOMPARE(keys(subtasks.value(), &Subtask::position), (QList<qint64>{0, 1, 2}));
        const auto history = await<QList<TaskHistory>>([&](QObject* c, auto done) { m_database->taskHistoryDao().getAllHistory(c, done); });
        QCOMPARE(keys(history.value(), &TaskHistory::timestamp), (QList<qint64>{300, 200, 100}));
    }

    void insertKeepsAGivenIdAndRejectsAnExistingOne()
    {
        openDatabase();
        // In an empty table the first generated id is 1. After a row with the given id 40, SQLite
        // continues from the highest id, so the next one gets 41.
        const auto generated = insert(section(1));
        QCOMPARE(generated.value(), 1);
        QCOMPARE(insert(section(2, 40)).value(), 40);
        QCOMPARE(insert(section(3)).value(), 41);

        // Position 9 differs from the stored 2, so the query below can tell a refused insert from
        // one that replaced the row.
        const auto duplicate = insert(section(9, 40));
        QVERIFY(!duplicate.ok());
        QVERIFY2(duplicate.error().startsWith("Erreur de la base de données locale : une contrainte"), qPrintable(duplicate.error()));
        QCOMPARE(SqliteFile::query(path(), "SELECT position FROM Section WHERE id = 40"), QStringList{"2"});
    }

    void settingsRowIsReadInsertedAndUpdatedByItsId()
    {
        openDatabase();
        // An empty table is a success without a value, not an error.
        const auto none = storedSettings();
        QVERIFY_OK(none);
        QVERIFY(!none.value().has_value());

        AppSettings settings = AppSettings::defaultSettings();
        // The accent makes the comparison below also cover text outside ASCII.
        settings.username = QStringLiteral("Zoé");
        QCOMPARE(insert(settings).value(), 1);
        QVERIFY(storedSettings().value() == settings);
        // A second insert must fail rather than overwrite or add a row; the count at the end
        // confirms that one row is left.
        QVERIFY(!insert(AppSettings::defaultSettings()).ok());

        const AppSettings english = settings.copyWith(QStringLiteral("en"));
        QVERIFY_OK(await<void>([&](QObject* c, auto done) { m_database->settingsDao().updateSettings(english, c, done); }));
        QVERIFY(storedSettings().value() == english);

        // An UPDATE whose id matches no row is still a success in SQLite, with zero rows changed.
        // Id 5 must therefore give ok, leave the stored row alone and add none.
        AppSettings other = english;
        other.id = 5;
        other.isDarkMode = true;
        QVERIFY_OK(await<void>([&](QObject* c, auto done) { m_database->settingsDao().updateSettings(other, c, done); }));
        QVERIFY(storedSettings().value() == english);
        QCOMPARE(SqliteFile::query(path(), "SELECT COUNT(*) FROM AppSettings"), QStringList{"1"});
    }

    void rowFormOfOptionalsAndFlags()
    {
        openDatabase();
        QVERIFY_OK(insert(task(1)));
        QVERIFY_OK(insert(task(2, 1234)));
        // Tasks come newest first, so index 0 is the one created at 2 with deadline 1234, and
        // index 1 the one without a deadline.
        const QList<Task> tasks = allTasks().value();
        QCOMPARE(tasks[0].deadline, std::optional<qint64>(1234));
        QCOMPARE(tasks[1].deadline, std::nullopt);
        // at() throws when the key is absent, so the JSON must hold "deadline" with an explicit
        // null.
        QVERIFY(tasks[1].toJson().at("deadline").is_null());

        // Raw SQL can store a 2, which the DAO itself would not write for a flag. It must read as
        // true, and the record must go back into the table as 1.
        SqliteFile::execute(path(), {"INSERT INTO Subtask (id, taskId, title, isCompleted, position) VALUES (1, 1, 'a', 2, 0)"});
        auto subtasks = await<QList<Subtask>>([&](QObject* c, auto done) { m_database->subtaskDao().getAllSubtasks(c, done); });
        QVERIFY(subtasks.value()[0].isCompleted);
        // The record read above keeps its id, so the old row has to go before it can be inserted
        // again.
        SqliteFile::execute(path(), {"DELETE FROM Subtask"});
        QVERIFY_OK(insert(subtasks.value()[0]));
        QCOMPARE(SqliteFile::query(path(), "SELECT isCompleted FROM Subtask"), QStringList{"1"});
    }

    void textIsStoredAsGivenNeverAsSql()
    {
        openDatabase();
        // If the text were pasted into the statement, its quote would close the literal and the
        // rest would run as SQL. As a bound value it comes back unchanged.
        const QString name = QStringLiteral("x'); DROP TABLE Project; --");
        QVERIFY_OK(insert(project(1, name)));
        // value(0) gives a default Project when the list is empty, so a lost row fails the
        // comparison instead of reading out of bounds.
        QCOMPARE(allProjects().value().value(0).name, name);
    }

    // One statement, prepared once, writes every row: each row keeps its own texts, whatever
    // the texts written before it through the same statement (longer, shorter, empty).
    void insertAllWritesEachRowsOwnTexts()
    {
        openDatabase();
        const QStringList texts = {QStringLiteral("un titre bien plus long que tous les autres ✓"), QStringLiteral("court"),
                                   QString(), QStringLiteral("🚀 é"), QStringLiteral("x")};
        QList<Task> tasks;
        QStringList expected;
        // Titles run forwards through the texts and notes backwards, so row 0 pairs the long title
        // with "x", while row 2 has both empty and is expected as "|".
        for (qsizetype i = 0; i < texts.size(); ++i) {
            Task row = task(i);
            // Ids start at 1 and follow the input, so ORDER BY id returns the rows in the order of
            // expected.
            row.id = i + 1;
            row.title = texts[i];
            row.notes = texts[texts.size() - 1 - i];
            tasks.append(row);
            expected << row.title + QLatin1Char('|') + row.notes;
        }
        // insertAll() is static and works on a connection directly, with no callback to wait for.
        // This second connection opens the same file as m_database.
        Result<LocalSqliteConnection> connection = LocalSqliteConnection::open(path(), 1000);
        QVERIFY_OK(connection);
        QVERIFY_OK(TaskDao::insertAll(connection.value(), tasks));
        QCOMPARE(SqliteFile::query(path(), "SELECT title, notes FROM Task ORDER BY id"), expected);
    }

    void deleteAllEmptiesOnlyItsTable()
    {
        openDatabase();
        QVERIFY_OK(insert(project(1)));
        QVERIFY_OK(insert(section(1)));
        QVERIFY_OK(insert(task(1)));

        // Deleting the projects must not cascade: the section and the task both have to remain.
        QVERIFY_OK(await<void>([&](QObject* c, auto done) { m_database->projectDao().deleteAllProjects(c, done); }));

        QVERIFY(allProjects().value().isEmpty());
        QCOMPARE(allTasks().value().size(), 1);
        QCOMPARE(SqliteFile::query(path(), "SELECT COUNT(*) FROM Section"), QStringList{"1"});
    }

    // Each fixture sets user_version to 8 on hand-made tables. openDatabase() must still succeed
    // with them, so that the error comes from the query and names the table or column concerned.
    void unreadableRowsAndOldTablesFailTheQuery_data()
    {
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QString>("expected");
        const QString v8 = QStringLiteral("PRAGMA user_version = 8");
        QTest::newRow("missing column") << QStringList{"CREATE TABLE Project (id INTEGER PRIMARY KEY, name TEXT, color INTEGER, "
                                                       "createdAt INTEGER, updatedAt INTEGER)",
                                                       "INSERT INTO Project VALUES (1, 'a', 1, 1, 1)", v8}
                                        << "la table « Project » n'a pas de colonne « description »";
        QTest::newRow("missing table") << QStringList{"CREATE TABLE Other (id INTEGER)", v8} << "no such table: Project";
        // The table has no NOT NULL, so SQLite accepts the second row. The first row is readable,
        // yet the whole query must fail rather than return a shortened list.
        QTest::newRow("NULL in a required column")
            << QStringList{"CREATE TABLE Project (id INTEGER PRIMARY KEY, name TEXT, description TEXT, color INTEGER, "
                           "createdAt INTEGER, updatedAt INTEGER)",
                           "INSERT INTO Project VALUES (1, 'a', 'd', 1, 1, 1)",
                           "INSERT INTO Project VALUES (2, NULL, 'd', 1, 2, 2)", v8}
            << "la colonne « name » de la table « Project » est vide";
        // SQLite column types are only affinities: 'blue' cannot be converted to a number, so it
        // stays as text in the INTEGER column.
        QTest::newRow("text in an integer column")
            << QStringList{"CREATE TABLE Project (id INTEGER PRIMARY KEY, name TEXT, description TEXT, color INTEGER, "
                           "createdAt INTEGER, updatedAt INTEGER)",
                           "INSERT INTO Project VALUES (1, 'a', 'd', 'blue', 1, 1)", v8}
            << "la colonne « color » de la table « Project » ne contient pas un nombre entier";
    }

    void unreadableRowsAndOldTablesFailTheQuery()
    {
        QFETCH(QStringList, fixture);
        QFETCH(QString, expected);
        openDatabase(fixture);

        const auto projects = allProjects();

        QVERIFY(!projects.ok());
        // The prefix is common to the cases; the detail checked next differs for each row of the
        // table.
        QVERIFY2(projects.error().startsWith("Erreur de la base de données locale : "), qPrintable(projects.error()));
        QVERIFY2(projects.error().contains(expected), qPrintable(projects.error()));
    }

    // Comparing addresses proves that the accessors return a reference to one lasting object, not
    // a new DAO on each call.
    void accessorsKeepTheirObject()
    {
        openDatabase();
        QCOMPARE(&m_database->taskDao(), &m_database->taskDao());
        QCOMPARE(&m_database->settingsDao(), &m_database->settingsDao());
    }
};

// Gives the tests a QCoreApplication without a GUI. The .moc include is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(DaoTest)
#include "dao_test.moc"
