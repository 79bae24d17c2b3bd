/*
 * These tests pin down what opening the local SQLite file does: create it, leave it alone, upgrade
 * it to version 8, or fail with a French message and leave its bytes unchanged. A typical test
 * prepares a file in its own temporary directory through SqliteFile, opens it through the open
 * helper, and then inspects the file again from outside. The helpers turn the callback-based
 * database calls into plain return values. The last tests cover sharing one connection between
 * openings of a path and the order in which its jobs deliver results.
 */
#include "data/database/app_database.h"
#include "data/database/database_connection.h"
#include "data/database/database_connections.h"
#include "data/database/schema.h"
#include "data/database/local_sqlite_connection.h"
#include "support/await_result.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Taken from the schema so that the fixtures are written to the very file that the opening code
// looks for.
const QString kFileName = QString::fromLatin1(Schema::kFileName);
// Listed in creation order and compared as a list, so both a fresh file and an upgraded one must
// yield the tables in this sequence.
const QStringList kCurrentTables{"Project", "Section", "Task", "Subtask", "TaskHistory", "AppSettings", "AccessCode",
                                 "Translation"};

// The tables the model had before any of the registered steps ran (version 1).
const QStringList kModelTables{
    "CREATE TABLE `Project` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `name` TEXT NOT NULL, `description` TEXT NOT NULL, "
    "`color` INTEGER NOT NULL, `createdAt` INTEGER NOT NULL, `updatedAt` INTEGER NOT NULL)",
    "CREATE TABLE `Section` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `projectId` INTEGER NOT NULL, `name` TEXT NOT NULL, "
    "`color` INTEGER NOT NULL, `icon` TEXT NOT NULL, `position` INTEGER NOT NULL)",
    "CREATE TABLE `Task` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `sectionId` INTEGER NOT NULL, `projectId` INTEGER NOT NULL, "
    "`title` TEXT NOT NULL, `description` TEXT NOT NULL, `labels` TEXT NOT NULL, `notes` TEXT NOT NULL, `deadline` INTEGER, "
    "`position` INTEGER NOT NULL, `createdAt` INTEGER NOT NULL, `updatedAt` INTEGER NOT NULL)",
    "CREATE TABLE `Subtask` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `taskId` INTEGER NOT NULL, `title` TEXT NOT NULL, "
    "`isCompleted` INTEGER NOT NULL, `position` INTEGER NOT NULL)",
    "CREATE TABLE `TaskHistory` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `taskId` INTEGER NOT NULL, `changeType` TEXT NOT NULL, "
    "`oldValue` TEXT NOT NULL, `newValue` TEXT NOT NULL, `timestamp` INTEGER NOT NULL)",
};

// Each old version's tables, derived backwards from what the later steps add.
QStringList tablesOfVersion(int version)
{
    // Starts from the five tables shared by the three fixtures; the switch adds what differs
    // between versions.
    QStringList statements = kModelTables;
    switch (version) {
    // At version 1 the settings table has no appBarColor, fontFamily or locale yet, and there is
    // neither an AccessCode nor a Translation table.
    case 1:
        statements << "CREATE TABLE `AppSettings` (`id` INTEGER NOT NULL, `primaryColor` INTEGER NOT NULL, "
                      "`secondaryColor` INTEGER NOT NULL, `accentColor` INTEGER NOT NULL, `loginBackgroundImagePath` TEXT, "
                      "`isDarkMode` INTEGER NOT NULL, `cardStyle` TEXT NOT NULL, `elementSize` TEXT NOT NULL, "
                      "`isZuvoLikeMode` INTEGER NOT NULL, PRIMARY KEY (`id`))";
        break;
    // By version 5 the settings have gained colours, image paths, logo variant, font and locale,
    // and AccessCode exists. The username column is still absent.
    case 5:
        statements << "CREATE TABLE `AppSettings` (`id` INTEGER NOT NULL, `primaryColor` INTEGER NOT NULL, "
                      "`secondaryColor` INTEGER NOT NULL, `accentColor` INTEGER NOT NULL, `appBarColor` INTEGER NOT NULL, "
                      "`cardColor` INTEGER NOT NULL, `backgroundImagePath` TEXT, `logoPath` TEXT, "
                      "`loginBackgroundImagePath` TEXT, `loginLogoVariant` TEXT NOT NULL, `fontFamily` TEXT NOT NULL, "
                      "`locale` TEXT NOT NULL, `isDarkMode` INTEGER NOT NULL, `cardStyle` TEXT NOT NULL, "
                      "`elementSize` TEXT NOT NULL, `isZuvoLikeMode` INTEGER NOT NULL, PRIMARY KEY (`id`))"
                   << "CREATE TABLE `AccessCode` (`id` INTEGER NOT NULL, `codeHash` TEXT NOT NULL, "
                      "`createdAt` INTEGER NOT NULL, `updatedAt` INTEGER NOT NULL, PRIMARY KEY (`id`))";
        break;
    // Version 7 adds username and the Translation table. AccessCode has no email column here, as
    // that is what the last step adds.
    case 7:
        statements << "CREATE TABLE `AppSettings` (`id` INTEGER NOT NULL, `primaryColor` INTEGER NOT NULL, "
                      "`secondaryColor` INTEGER NOT NULL, `accentColor` INTEGER NOT NULL, `appBarColor` INTEGER NOT NULL, "
                      "`cardColor` INTEGER NOT NULL, `backgroundImagePath` TEXT, `logoPath` TEXT, "
                      "`loginBackgroundImagePath` TEXT, `loginLogoVariant` TEXT NOT NULL, `username` TEXT, "
                      "`fontFamily` TEXT NOT NULL, `locale` TEXT NOT NULL, `isDarkMode` INTEGER NOT NULL, "
                      "`cardStyle` TEXT NOT NULL, `elementSize` TEXT NOT NULL, `isZuvoLikeMode` INTEGER NOT NULL, "
                      "PRIMARY KEY (`id`))"
                   << "CREATE TABLE `AccessCode` (`id` INTEGER NOT NULL, `codeHash` TEXT NOT NULL, "
                      "`createdAt` INTEGER NOT NULL, `updatedAt` INTEGER NOT NULL, PRIMARY KEY (`id`))"
                   << "CREATE TABLE `Translation` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `key` TEXT NOT NULL, "
                      "`language` TEXT NOT NULL, `value` TEXT NOT NULL)";
        break;
    default:
        // Aborts the whole run, because asking for a version without a fixture is a mistake in the
        // test code and not a result to report.
        qFatal("no fixture for version %d", version);
    }
    statements << QStringLiteral("PRAGMA user_version = %1").arg(version);
    return statements;
}

// Gives the current tables without setting user_version, so callers append the version they need,
// such as 8 or 9.
QStringList freshTables()
{
    QStringList statements;
    for (const char* sql : Schema::createStatements())
        statements << QString::fromUtf8(sql);
    return statements;
}

} // namespace

// The test object also serves as the receiver for database callbacks, so it has to outlive the
// calls it makes.
class AppDatabaseTest : public QObject {
    Q_OBJECT

private:
    // Must name the same file that open derives from the directory and kFileName, otherwise a test
    // would inspect a file that was not opened.
    QString pathIn(const QTemporaryDir& dir) const { return dir.filePath(kFileName); }

    // Waits for the asynchronous opening and returns its outcome as a value. The migrations
    // default to the registered ones; passing another list lets a test break the chain on purpose.
    Result<std::shared_ptr<AppDatabase>> open(DatabaseConnections& connections, const QString& directory,
                                              std::vector<Migration> migrations = Schema::registeredMigrations())
    {
        return awaitResult<std::shared_ptr<AppDatabase>>([&](auto done) {
            AppDatabase::open(connections, directory, kFileName, migrations, this, done);
        });
    }

    Result<qint64> queryOnConnection(AppDatabase& database, const char* sql)
    {
        return awaitResult<qint64>([&](auto done) {
            database.connection().run<qint64>(
                this, [sql](LocalSqliteConnection& connection) { return connection.queryInteger(sql); }, done);
        });
    }

    // The tables and columns of a file freshly created by the application.
    QMap<QString, QStringList> freshLayout()
    {
        // The directory is declared before the connections, so it is destroyed after them and its
        // removal comes last. The layout is read while both still exist.
        QTemporaryDir dir;
        DatabaseConnections connections(0);
        // QVERIFY cannot be used here, since on failure it returns without a value and this
        // function has to return a map.
        if (!open(connections, dir.path()))
            qFatal("fresh database did not open");
        return layoutOf(pathIn(dir));
    }

    // Keyed by table name, so two layouts compare equal whatever order their tables were created
    // in; table order is checked separately against kCurrentTables.
    static QMap<QString, QStringList> layoutOf(const QString& path)
    {
        QMap<QString, QStringList> layout;
        for (const QString& table : SqliteFile::tableNames(path))
            layout.insert(table, SqliteFile::columnSignatures(path, table));
        return layout;
    }

private slots:
    void missingFileIsCreatedWithTheTablesInOrder()
    {
        QTemporaryDir root;
        // Neither nested nor data exists yet, so the opening has to create both levels before
        // SQLite can create the file.
        const QString directory = root.filePath(QStringLiteral("nested/data"));
        DatabaseConnections connections(0);

        const auto database = open(connections, directory);
        QVERIFY_OK(database);

        const QString path = QDir(directory).filePath(kFileName);
        QVERIFY(QFile::exists(path));
        QCOMPARE(SqliteFile::tableNames(path), kCurrentTables);
        QCOMPARE(SqliteFile::userVersion(path), 8);
        // SQLite stores the text of a CREATE TABLE without its IF NOT EXISTS, so the same words
        // are removed from the expected statement. Index 5 is AppSettings, the sixth table in
        // kCurrentTables; it has to be adjusted if the statements are reordered.
        QCOMPARE(SqliteFile::query(path, "SELECT sql FROM sqlite_master WHERE name = 'AppSettings'").value(0),
                 QString::fromUtf8(Schema::createStatements()[5]).replace("CREATE TABLE IF NOT EXISTS", "CREATE TABLE"));
        // SQLite normally leaves foreign key enforcement off for a new connection, so a 1 shows
        // that the opening turned it on.
        const auto foreignKeys = queryOnConnection(*database.value(), "PRAGMA foreign_keys");
        QVERIFY(foreignKeys.ok());
        QCOMPARE(foreignKeys.value(), 1);
    }

    void currentVersionRunsNothingButThePragma()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        // A version-8 file whose Project table lacks a column: it must be left exactly as it is.
        SqliteFile::execute(path, {"CREATE TABLE `Project` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `name` TEXT NOT NULL)",
                                   "INSERT INTO Project (name) VALUES ('Alpha')", "PRAGMA user_version = 8"});
        // Taken after the fixture is complete and before the opening, so a difference later can
        // come only from the opening.
        const QByteArray before = SqliteFile::bytes(path);
        DatabaseConnections connections(0);

        const auto database = open(connections, dir.path());
        QVERIFY_OK(database);

        // Comparing bytes is stricter than comparing the schema: even a write that ends with the
        // same tables would normally alter the change counter in the file header.
        QCOMPARE(SqliteFile::bytes(path), before);
        QCOMPARE(SqliteFile::tableNames(path), QStringList{"Project"});
        // The setting is not stored in the file, so it has to be made on this path too, where
        // nothing else is run.
        QCOMPARE(queryOnConnection(*database.value(), "PRAGMA foreign_keys").value(), 1);
    }

    void newerVersionIsWrittenBackWithoutTableChanges()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        // Adds a table and a column that the current schema does not know, to show that a newer
        // file keeps them.
        SqliteFile::execute(path, freshTables() << "CREATE TABLE `Future` (`id` INTEGER PRIMARY KEY)"
                                                << "ALTER TABLE `AccessCode` ADD COLUMN `extra` TEXT"
                                                << "PRAGMA user_version = 9");
        const QStringList schemaBefore = SqliteFile::schemaText(path);
        DatabaseConnections connections(0);

        const auto database = open(connections, dir.path());
        QVERIFY_OK(database);

        // The version goes from 9 back to 8. It is stored in the file header, so bytes would
        // differ here and the test compares the schema text instead.
        QCOMPARE(SqliteFile::userVersion(path), 8);
        QCOMPARE(SqliteFile::schemaText(path), schemaBefore);
    }

    void olderVersionIsUpgradedToTheFreshTables_data()
    {
        QTest::addColumn<int>("version");
        // The starting points enter the chain of steps at its beginning, in the middle and just
        // before its last step.
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 5") << 5;
        QTest::newRow("version 7") << 7;
    }

    void olderVersionIsUpgradedToTheFreshTables()
    {
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        SqliteFile::execute(path, tablesOfVersion(version));
        DatabaseConnections connections(0);

        const auto database = open(connections, dir.path());
        QVERIFY_OK(database);

        // The version alone would not prove the upgrade, as it is merely a number in the header;
        // the two checks after it compare the table order and the columns.
        QCOMPARE(SqliteFile::userVersion(path), 8);
        QCOMPARE(SqliteFile::tableNames(path), kCurrentTables);
        // The expected layout comes from a database that the application creates itself, in a
        // directory of its own. A column added to the create statements but forgotten in the
        // migrations therefore fails here.
        QCOMPARE(layoutOf(path), freshLayout());
    }

    void upgradedSettingsRowTakesTheDefaultsOfTheAddedColumns()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        // The row fills just columns that exist at version 1. The nullable
        // loginBackgroundImagePath is left out and becomes NULL.
        SqliteFile::execute(path, tablesOfVersion(1) << "INSERT INTO AppSettings (id, primaryColor, secondaryColor, "
                                                        "accentColor, isDarkMode, cardStyle, elementSize, isZuvoLikeMode) "
                                                        "VALUES (1, 10, 20, 30, 1, 'sharp', 'large', 0)");
        DatabaseConnections connections(0);

        QVERIFY(open(connections, dir.path()).ok());

        // The row comes back as one string with fields joined by a bar. The old values 10 and
        // sharp survive, while added columns take their defaults. 4280391411 is 0xFF2196F3 and
        // 4294967295 is 0xFFFFFFFF, both too large for a signed 32-bit integer.
        QCOMPARE(SqliteFile::query(path, "SELECT primaryColor, appBarColor, cardColor, backgroundImagePath, logoPath, "
                                         "fontFamily, locale, loginLogoVariant, username, cardStyle FROM AppSettings"),
                 QStringList{"10|4280391411|4294967295|NULL|NULL|Roboto|fr|black|NULL|sharp"});
    }

    void failedUpgradeRollsBackAndLeavesTheFileAsItWas_data()
    {
        // The two rows fail at different points: one inside a migration step, the other before a
        // step can be chosen.
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QString>("expectedReason");
        // The AccessCode table already has the column the last step adds.
        QTest::newRow("failing step") << (tablesOfVersion(7) << "ALTER TABLE `AccessCode` ADD COLUMN `email` TEXT")
                                      << "migration7to8";
        // No step can start from -3, so the version itself is rejected and must appear in the
        // message.
        QTest::newRow("negative version") << QStringList{"CREATE TABLE t (x)", "PRAGMA user_version = -3"}
                                          << "version de schéma inconnue (-3)";
    }

    void failedUpgradeRollsBackAndLeavesTheFileAsItWas()
    {
        QFETCH(QStringList, fixture);
        QFETCH(QString, expectedReason);
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        SqliteFile::execute(path, fixture);
        // The fixture for the failing step already contains the extra column, so the snapshot
        // includes it and the final comparison expects it to remain.
        const QByteArray before = SqliteFile::bytes(path);
        DatabaseConnections connections(0);

        const auto database = open(connections, dir.path());

        QVERIFY(!database.ok());
        // The message starts with a fixed sentence for the user and carries the specific cause
        // after it. Checking both parts makes sure that the opening failed for the intended
        // reason.
        QVERIFY2(database.error().startsWith("Impossible d'ouvrir la base de données locale"), qPrintable(database.error()));
        QVERIFY2(database.error().contains(expectedReason), qPrintable(database.error()));
        // SQLite can roll back table changes along with the data, so a failed step has to leave
        // the original bytes in place.
        QCOMPARE(SqliteFile::bytes(path), before);
    }

    void upgradeWithoutAChainToTheCurrentVersionFails()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        SqliteFile::execute(path, tablesOfVersion(1));
        const QByteArray before = SqliteFile::bytes(path);
        std::vector<Migration> withoutStep4to5;
        for (const Migration& migration : Schema::registeredMigrations()) {
            // Leaves out the one step that starts at version 4. From version 1 the chain can still
            // go through 2 and 3 to 4, and then finds no way on.
            if (migration.startVersion != 4)
                withoutStep4to5.push_back(migration);
        }
        DatabaseConnections connections(0);

        const auto database = open(connections, dir.path(), withoutStep4to5);

        QVERIFY(!database.ok());
        // The message names version 4, where the chain stops, and not version 1, where the file
        // started.
        QVERIFY2(database.error().contains("aucune migration ne mène de la version 4 à la version 8"),
                 qPrintable(database.error()));
        // The steps up to version 4 do exist, so this also checks that no partial upgrade is left
        // behind.
        QCOMPARE(SqliteFile::bytes(path), before);
    }

    void unusableFileFailsWithAFrenchMessageAndIsLeftUntouched()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        // The buffer can start uninitialized because the loop below fills each of its bytes.
        QByteArray noise(8192, Qt::Uninitialized);
        // A fixed seed gives the same noise on every run, so a failure can be repeated and the
        // content cannot happen to look like a valid header on some runs.
        QRandomGenerator generator(42);
        for (char& byte : noise)
            byte = char(generator.bounded(256));
        {
            // The inner scope closes the file, and so flushes it, before SQLite opens the same
            // path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(noise);
        }
        DatabaseConnections connections(0);

        auto database = open(connections, dir.path());
        QVERIFY(!database.ok());
        QVERIFY2(database.error().contains("n'est pas une base de données valide"), qPrintable(database.error()));
        QCOMPARE(SqliteFile::bytes(path), noise);

        // A later attempt tries again and fails the same way.
        database = open(connections, dir.path());
        // Both attempts go through the same DatabaseConnections object, so a failed opening must
        // not be handed out later as if it had worked.
        QVERIFY(!database.ok());
        QCOMPARE(SqliteFile::bytes(path), noise);
    }

    void pathThatIsAFolderFails()
    {
        QTemporaryDir dir;
        // A folder takes the exact name of the database file, so the path exists but cannot be
        // opened as a file.
        QVERIFY(QDir(dir.path()).mkdir(kFileName));
        DatabaseConnections connections(0);

        const auto database = open(connections, dir.path());

        QVERIFY(!database.ok());
        QVERIFY2(database.error().contains("ne peut pas être ouvert"), qPrintable(database.error()));
    }

    void fileLockedByAnotherProgramFailsWithoutChangingIt()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        // The file is already at version 8 and needs no change, so the failure comes from the lock
        // alone.
        SqliteFile::execute(path, freshTables() << "PRAGMA user_version = 8");
        const QByteArray before = SqliteFile::bytes(path);
        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
        // EXCLUSIVE takes the lock at once instead of at the first write. In SQLite's default
        // journal mode it also keeps other connections from reading, so even looking at the
        // version is blocked.
        QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        DatabaseConnections connections(0);

        const auto database = open(connections, dir.path());

        // The lock is released before the checks, because a failing QVERIFY leaves the function at
        // once and would keep the handle open. Reading the bytes back also comes after the
        // release.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        QVERIFY(!database.ok());
        QVERIFY2(database.error().contains("verrouillée par un autre programme"), qPrintable(database.error()));
        QCOMPARE(SqliteFile::bytes(path), before);
    }

    void missingDataDirectoryIsRefused()
    {
        DatabaseConnections connections(0);
        // Without a directory the call still has to deliver an error result through its callback,
        // just as the other failures do.
        const auto database = open(connections, QString());
        QVERIFY(!database.ok());
        QVERIFY2(database.error().contains("aucun dossier de données"), qPrintable(database.error()));
    }

    void secondOpenOfAPathReusesTheOpenConnection()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        DatabaseConnections connections(0);
        // This result stays in scope until the end, so the first connection is still in use when
        // the second opening is made.
        const auto first = open(connections, dir.path());
        QVERIFY(first.ok());
        // Were the opening sequence to run again, it would create the tables anew.
        SqliteFile::execute(path, {"DROP TABLE Translation", "PRAGMA user_version = 0"});

        // The path is spelled differently but names the same folder, so connections have to be
        // matched by a normalised path and not by the raw text.
        const auto second = open(connections, dir.path() + "/./");

        QVERIFY(second.ok());
        // The two openings give separate AppDatabase objects, while the addresses compared next
        // show that they share one connection.
        QVERIFY(second.value() != first.value());
        QCOMPARE(&second.value()->connection(), &first.value()->connection());
        // Version 0 marks a file as new, so a repeated opening sequence would have set it to 8 and
        // brought Translation back.
        QCOMPARE(SqliteFile::userVersion(path), 0);
        QVERIFY(!SqliteFile::tableNames(path).contains("Translation"));
    }

    void jobsRunInIssueOrderAndResultsForGoneReceiversAreDropped()
    {
        QTemporaryDir dir;
        DatabaseConnections connections(0);
        const auto database = open(connections, dir.path());
        QVERIFY(database.ok());
        DatabaseConnection& connection = database.value()->connection();

        QList<int> completed;
        // Allocated on the heap so that it can be destroyed in the middle of the test, while its
        // job is still outstanding.
        auto* receiver = new QObject;
        for (int i = 0; i < 20; ++i) {
            // Job 5 is tied to the receiver that will be deleted; the other nineteen belong to the
            // test object, which stays alive.
            QObject* context = i == 5 ? receiver : this;
            connection.run<qint64>(
                context,
                [i](LocalSqliteConnection& c) {
                    // The text is built inside the job, so it lives until queryInteger returns.
                    // The loop counter is captured by value because the loop may have moved on by
                    // the time the job runs.
                    const std::string sql = "SELECT " + std::to_string(i);
                    return c.queryInteger(sql.c_str());
                },
                [&completed](Result<qint64> r) { completed << int(r.value()); });
        }
        // This happens before the test waits for a result, so job 5 is left with no receiver for
        // its answer.
        delete receiver;
        // This job is issued last. As results arrive in issue order, having its answer means that
        // the earlier ones have been delivered, and no timed wait is needed.
        const auto last = awaitResult<qint64>([&](auto done) {
            connection.run<qint64>(this, [](LocalSqliteConnection& c) { return c.queryInteger("SELECT 99"); }, done);
        });

        QCOMPARE(last.value(), 99);
        // The expected list is 0 to 4 followed by 6 to 19. Comparing lists checks the order as
        // well as the absence of 5.
        QList<int> expected;
        for (int i = 0; i < 20; ++i) {
            if (i != 5)
                expected << i;
        }
        QCOMPARE(completed, expected);
    }
};

// This main creates a QCoreApplication, whose event loop the asynchronous results need, but no
// GUI.
QTEST_GUILESS_MAIN(AppDatabaseTest)
#include "app_database_test.moc"
