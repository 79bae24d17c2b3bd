/*
 * Runs the project, statistics and settings providers over a real SQLite file and checks their
 * values, their caching and the errors they hold. A test opens the store through the database
 * provider, adds rows behind its back with a separate SQL helper, then reads the providers that
 * derive from it. Two tests instead prepare the file themselves before any provider opens it. Each
 * test has its own fixture, and provider results stay cached until an invalidation, so the order
 * of inserts, reads and invalidations matters.
 */
#include "data/database/app_database.h"
#include "data/database/schema.h"
#include "providers/dashboard_stats_provider.h"
#include "data/database/database_provider.h"
#include "providers/project_provider.h"
#include "providers/project_stats_provider.h"
#include "providers/settings_provider.h"
#include "support/registry_fixture.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The id doubles as the position, and the section always belongs to project 1, even where tasks of
// other projects use it. The name goes into the SQL unescaped, so it must not contain a single
// quote.
QString section(int id, const QString& name)
{
    return QStringLiteral("INSERT INTO Section (id, projectId, name, color, icon, position) VALUES (%1, 1, '%2', 0, 'folder', %1)")
        .arg(id)
        .arg(name);
}

// Names the project after its id, so id 2 gives 'P2', and uses `createdAt` for both timestamps.
QString project(int id, qint64 createdAt)
{
    return QStringLiteral("INSERT INTO Project (id, name, description, color, createdAt, updatedAt) "
                          "VALUES (%1, 'P%1', '', 0, %2, %2)")
        .arg(id)
        .arg(createdAt);
}

// `count` tasks of the project in the section, with the given description.
QStringList tasks(int count, int projectId, int sectionId, const QString& description = QString())
{
    QStringList statements;
    for (int i = 0; i < count; ++i) {
        // No id is given, so SQLite numbers the rows. A null description is inserted as an empty
        // string, not as SQL NULL, which the column would refuse.
        statements << QStringLiteral("INSERT INTO Task (sectionId, projectId, title, description, labels, notes, position, "
                                     "createdAt, updatedAt) VALUES (%1, %2, 't', '%3', '', '', 0, 1, 1)")
                          .arg(sectionId)
                          .arg(projectId)
                          .arg(description);
    }
    return statements;
}

} // namespace

class LocalDataProvidersTest : public QObject {
    Q_OBJECT

private:
    // Opens the store (creating its tables) and then adds the rows.
    void openWithRows(RegistryFixture& store, const QStringList& rows)
    {
        // This read has to come first: it creates the tables that the inserts below write to.
        QVERIFY_OK(readProvider(store.context.databaseProvider()));
        if (!rows.isEmpty())
            SqliteFile::execute(store.databasePath(), rows);
    }

private slots:
    void storeIsCreatedInTheDataFolder()
    {
        RegistryFixture store;
        const auto database = readProvider(store.context.databaseProvider());
        QVERIFY_OK(database);
        QVERIFY(QFile::exists(store.databasePath()));
        // The hand-built file in failingQueryIsHeldByTheProviderThatIssuedIt carries the same
        // number, so a schema change affects both places.
        QCOMPARE(SqliteFile::userVersion(store.databasePath()), 8);
    }

    void emptyTablesGiveEmptyValues()
    {
        RegistryFixture store;
        QVERIFY(readProvider(store.context.projectsProvider()).value().isEmpty());
        QVERIFY(readProvider(store.context.projectStatsProvider()).value().isEmpty());
        // With no tasks the percentage is 0 rather than a division by zero.
        QCOMPARE(readProvider(store.context.dashboardStatsProvider()).value(), (DashboardStats{0, 0, 0}));
    }

    void projectsComeNewestFirst()
    {
        RegistryFixture store;
        // The creation times follow neither id order nor its reverse, so only sorting by
        // `createdAt` can give 2, 3, 1.
        openWithRows(store, {project(1, 100), project(2, 300), project(3, 200)});
        QList<qint64> ids;
        for (const Project& p : readProvider(store.context.projectsProvider()).value())
            ids << *p.id;
        QCOMPARE(ids, (QList<qint64>{2, 3, 1}));
    }

    void tasksInDoneSectionsCountAsCompleted()
    {
        RegistryFixture store;
        // Matching ignores case, as `DONE` shows, but does not trim, so `done ` stays open.
        // Project 4 gets no tasks.
        QStringList rows{project(1, 1), project(2, 2), project(3, 3), project(4, 4), project(5, 5),
                         section(10, QStringLiteral("Terminé")), section(11, "DONE"), section(12, "done "),
                         section(13, "À faire")};
        rows << tasks(1, 1, 10) << tasks(2, 1, 13)      // 1 of 3 → 33
             << tasks(2, 2, 11) << tasks(1, 2, 13)      // 2 of 3 → 66
             << tasks(1, 3, 12)                         // a trailing space is not done
             << tasks(29, 5, 10) << tasks(71, 5, 13)    // 29 of 100 is 29, whatever binary fractions say
             << tasks(2, 99, 10);                       // no such project: counted only overall
        openWithRows(store, rows);

        const auto stats = readProvider(store.context.projectStatsProvider());
        QVERIFY_OK(stats);
        QCOMPARE(stats.value().size(), 5);
        // The fields are total, completed and percentage. The percentage is cut, not rounded: 2 of
        // 3 is 66.67 and gives 66.
        QCOMPARE(stats.value().value(1), (ProjectStats{3, 1, 33}));
        QCOMPARE(stats.value().value(2), (ProjectStats{3, 2, 66}));
        QCOMPARE(stats.value().value(3), (ProjectStats{1, 0, 0}));
        // A project without tasks still has an entry, with zeros.
        QCOMPARE(stats.value().value(4), (ProjectStats{0, 0, 0}));
        // In doubles 0.29 * 100 comes out just below 29, so cutting that product would give 28.
        QCOMPARE(stats.value().value(5), (ProjectStats{100, 29, 29}));

        // Totals include the two tasks of the absent project 99: 3 + 3 + 1 + 100 + 2 = 109 tasks,
        // 1 + 2 + 0 + 29 + 2 = 34 completed, and 34 of 109 is 31.
        QCOMPARE(readProvider(store.context.dashboardStatsProvider()).value(), (DashboardStats{109, 34, 31}));
    }

    void overallCompletionFollowsTheSectionNotTheDescription()
    {
        RegistryFixture store;
        QStringList rows{project(1, 1), section(10, "Completed"), section(11, "En cours")};
        rows << tasks(1, 1, 11, "x") << tasks(1, 1, 10, QString());
        openWithRows(store, rows);

        QCOMPARE(readProvider(store.context.dashboardStatsProvider()).value(), (DashboardStats{2, 1, 50}));
    }

    void afterAReplacedDatabaseOnlyTheWatchersRecompute()
    {
        RegistryFixture store;
        AppContext& context = store.context;
        openWithRows(store, QStringList{project(1, 1), section(10, "done")} + tasks(1, 1, 10));
        // These three reads fill the caches; without them the later reads would compute for the
        // first time and prove nothing about invalidation.
        QCOMPARE(readProvider(context.projectsProvider()).value().size(), 1);
        QCOMPARE(readProvider(context.projectStatsProvider()).value().size(), 1);
        QCOMPARE(readProvider(context.dashboardStatsProvider()).value(), (DashboardStats{1, 1, 100}));

        // What an import does: new rows, then the database provider is invalidated.
        SqliteFile::execute(store.databasePath(), QStringList{project(2, 2)} + tasks(3, 2, 11));
        context.databaseProvider()->invalidate();

        QCOMPARE(readProvider(context.projectsProvider()).value().size(), 2);
        // Section 11 has no row in this store, yet its three tasks still count in the total, as
        // not completed.
        QCOMPARE(readProvider(context.projectStatsProvider()).value().value(2), (ProjectStats{3, 0, 0}));
        // The dashboard figures do not follow the database provider: they keep the old value until
        // their own provider is invalidated below.
        QCOMPARE(readProvider(context.dashboardStatsProvider()).value(), (DashboardStats{1, 1, 100}));

        context.dashboardStatsProvider()->invalidate();
        // Now 1 + 3 tasks are seen, with 1 completed, hence 25.
        QCOMPARE(readProvider(context.dashboardStatsProvider()).value(), (DashboardStats{4, 1, 25}));
    }

    void damagedFileGivesEveryProviderTheSameErrorAndStaysUntouched()
    {
        RegistryFixture store;
        QVERIFY(QDir().mkpath(QFileInfo(store.databasePath()).path()));
        // The content has to be longer than SQLite's 100-byte header, and not empty, since SQLite
        // takes an empty file for a new database.
        const QByteArray noise = QByteArray("not a database, just text that is long enough to look like a header").repeated(100);
        {
            // The inner scope closes the file, which flushes the bytes before a provider opens it.
            QFile file(store.databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(noise);
        }
        AppContext& context = store.context;

        const auto database = readProvider(context.databaseProvider());
        QVERIFY(!database.ok());
        QVERIFY2(database.error().startsWith("Impossible d'ouvrir la base de données locale"), qPrintable(database.error()));
        // Dependent providers pass the database error on word for word, without a prefix of their
        // own.
        QCOMPARE(readProvider(context.projectsProvider()).error(), database.error());
        QCOMPARE(readProvider(context.projectStatsProvider()).error(), database.error());
        QCOMPARE(readProvider(context.dashboardStatsProvider()).error(), database.error());
        QCOMPARE(readProvider(context.dbAppSettingsProvider()).error(), database.error());

        // A refresh of the reports page recomputes from the same failed database value.
        context.projectStatsProvider()->invalidate();
        QCOMPARE(readProvider(context.projectStatsProvider()).error(), database.error());
        QVERIFY(context.databaseProvider()->hasError());
        // The failed open and the retries must neither recreate nor overwrite the user's file.
        QCOMPARE(SqliteFile::bytes(store.databasePath()), noise);
    }

    void failingQueryIsHeldByTheProviderThatIssuedIt()
    {
        RegistryFixture store;
        // A version-8 file whose Task table lacks the `sectionId` column the counts need.
        QStringList fixture{"CREATE TABLE `Task` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `projectId` INTEGER NOT NULL, "
                            "`title` TEXT NOT NULL, `description` TEXT NOT NULL, `labels` TEXT NOT NULL, "
                            "`notes` TEXT NOT NULL, `deadline` INTEGER, `position` INTEGER NOT NULL, "
                            "`createdAt` INTEGER NOT NULL, `updatedAt` INTEGER NOT NULL)",
                            "INSERT INTO Task VALUES (1, 1, 't', '', '', '', NULL, 0, 1, 1)"};
        for (const char* create : Schema::createStatements()) {
            // Leaves out the statements that name `Task` between backquotes, since the table is
            // already built above. `TaskHistory` does not match, because the closing backquote
            // must follow directly.
            if (!QString::fromUtf8(create).contains("`Task`"))
                fixture << QString::fromUtf8(create);
        }
        // A new file has version 0. Stamping the current one presents the tables as already set
        // up, so the missing column shows up in the query and not on opening.
        fixture << "PRAGMA user_version = 8";
        QVERIFY(QDir().mkpath(QFileInfo(store.databasePath()).path()));
        SqliteFile::execute(store.databasePath(), fixture);
        AppContext& context = store.context;

        // The store opens and projects can be read, so the failure stays with the providers that
        // count by section.
        QVERIFY_OK(readProvider(context.projectsProvider()));
        const auto stats = readProvider(context.projectStatsProvider());
        QVERIFY(!stats.ok());
        QVERIFY2(stats.error().startsWith("Erreur de la base de données locale"), qPrintable(stats.error()));
        // The message keeps SQLite's own text, which names the missing column.
        QVERIFY2(stats.error().contains("sectionId"), qPrintable(stats.error()));
        QVERIFY(!readProvider(context.dashboardStatsProvider()).ok());
        QVERIFY(context.projectStatsProvider()->hasError());
    }

    void resultForAGoneReaderIsDropped()
    {
        RegistryFixture store;
        auto* page = new QObject;
        bool delivered = false;
        store.context.projectsProvider()->read(page, [&](const Result<QList<Project>>&) { delivered = true; });
        // The reader goes before the event loop runs again, so its result is still pending.
        delete page;
        // This second read waits for the result, giving the first callback its chance to run
        // before the flag is checked.
        QVERIFY_OK(readProvider(store.context.projectsProvider()));
        QVERIFY(!delivered);
    }
};

QTEST_GUILESS_MAIN(LocalDataProvidersTest)
#include "local_data_providers_test.moc"
