// An import killed part-way must leave the store as it was. The test runs the import in a
// child process (this program again, with --import-child) and kills it with SIGKILL while
// the import's transaction is open, then opens the store as the application does.

#include "data/database/schema.h"
#include "support/backup_store_fixture.h"
#include "support/sqlite_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <nlohmann/json.hpp>

namespace {

constexpr int kTaskCount = 100000;
constexpr char kChildFlag[] = "--import-child";

// The rows the store holds before every import.
const QStringList kOldRows = [] {
    QStringList rows = {
        QStringLiteral("INSERT INTO Project VALUES (1, 'Ancien', 'à garder', 4280391411, 1000, 1000)"),
        QStringLiteral("INSERT INTO Section VALUES (1, 1, 'Terminé', 4280391411, 'folder', 0)"),
        QStringLiteral("INSERT INTO Subtask VALUES (1, 1, 'sous-tâche', 1, 0)"),
        QStringLiteral("INSERT INTO TaskHistory VALUES (1, 1, 'title', 'a', 'b', 5)"),
        QStringLiteral("INSERT INTO AppSettings VALUES (1, 1, 2, 3, 4, 5, NULL, NULL, NULL, 'black', 'Ancien', "
                       "'Roboto', 'fr', 0, 'rounded', 'normal', 1)"),
    };
    rows << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                           "INSERT INTO Task SELECT i, 1, 1, 'ancienne ' || i, '', '', '', NULL, i, i, i FROM n");
    return rows;
}();

QString journalPath(const QString& databasePath)
{
    return databasePath + QStringLiteral("-journal");
}

// A backup of 100,000 tasks in 100 sections of 10 projects, with new settings.
void writeLargeBackup(const QString& path)
{
    using Json = nlohmann::ordered_json;
    Json document = {{"version", "1.0"}, {"exportDate", "2025-06-15T10:00:00.000"}};
    document["appSettings"] = {{"id", 1}, {"primaryColor", 9}, {"secondaryColor", 9}, {"accentColor", 9},
                               {"isDarkMode", true}, {"cardStyle", "sharp"}, {"elementSize", "large"},
                               {"isZuvoLikeMode", false}, {"username", "Nouveau"}};
    Json projects = Json::array();
    for (int p = 1; p <= 10; ++p)
        projects.push_back({{"id", p}, {"name", "Projet " + std::to_string(p)}, {"createdAt", p}, {"updatedAt", p}});
    Json sections = Json::array();
    for (int s = 1; s <= 100; ++s)
        sections.push_back({{"id", s}, {"projectId", (s - 1) / 10 + 1}, {"name", "Section"}, {"position", s}});
    Json tasks = Json::array();
    for (int t = 1; t <= kTaskCount; ++t) {
        tasks.push_back({{"id", t},
                         {"sectionId", (t - 1) % 100 + 1},
                         {"projectId", (t - 1) % 10 + 1},
                         {"title", "Tâche " + std::to_string(t)},
                         {"description", t % 2 ? "faite" : ""},
                         {"labels", "[]"},
                         {"notes", "Une note assez longue pour que les pages se remplissent"},
                         {"deadline", nullptr},
                         {"position", t},
                         {"createdAt", 1700000000000LL + t},
                         {"updatedAt", 1700000000000LL + t}});
    }
    document["projects"] = std::move(projects);
    document["sections"] = std::move(sections);
    document["tasks"] = std::move(tasks);
    const std::string text = document.dump(2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text.data(), qint64(text.size())), qint64(text.size()));
}

// The child: imports the backup into the store of `folder` as the application does, and
// exits with 0 when the import succeeded.
int runChild(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    BackupStoreFixture store(QString::fromLocal8Bit(argv[2]));
    if (!store.open())
        return 2;
    const Result<void> imported = store.importFile(QString::fromLocal8Bit(argv[3]), 120000);
    return imported ? 0 : 1;
}

} // namespace

class BackupImportCrashTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_backupPath;
    QString m_templateStore; // a store file holding kOldRows
    QStringList m_oldSnapshot;
    // How much the store file grows over an uninterrupted import, measured before the test
    // functions run. The file grows while the inserts run, as SQLite writes pages that no
    // longer fit its cache, so its size tells how far an import has come, whatever the speed
    // of the machine.
    qint64 m_growth = 0;

    // A fresh folder whose store is a copy of the template.
    QString freshFolder(const QString& name)
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder + QStringLiteral("/data"));
        QFile::copy(m_templateStore, folder + QStringLiteral("/data/") + QString::fromLatin1(Schema::kFileName));
        return folder;
    }

    static QString databaseIn(const QString& folder)
    {
        return folder + QStringLiteral("/data/") + QString::fromLatin1(Schema::kFileName);
    }

    void startChild(QProcess& child, const QString& folder)
    {
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QString::fromLatin1(kChildFlag), folder, m_backupPath});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        QVERIFY(child.waitForStarted());
    }

    // Imports the backup into the store of `folder` in a child left to finish; `growth` is how
    // much the store file grew.
    void importUninterrupted(const QString& folder, qint64& growth)
    {
        const qint64 before = QFileInfo(databaseIn(folder)).size();
        QProcess child;
        startChild(child, folder);
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        growth = QFileInfo(databaseIn(folder)).size() - before;
    }

    // Waits until the child's transaction has written its journal; false after `timeoutMs`.
    static bool waitForJournal(const QString& databasePath, QProcess& child, int timeoutMs = 120000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!QFile::exists(journalPath(databasePath))) {
            if (deadline.hasExpired() || child.state() == QProcess::NotRunning)
                return false;
            QThread::usleep(200);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        m_backupPath = m_dir.filePath(QStringLiteral("large_backup.json"));
        writeLargeBackup(m_backupPath);

        const QString folder = m_dir.filePath(QStringLiteral("template"));
        {
            BackupStoreFixture store(folder);
            QVERIFY_OK(store.open(kOldRows));
        }
        m_templateStore = databaseIn(folder);
        m_oldSnapshot = BackupStoreFixture(freshFolder(QStringLiteral("reference"))).snapshot();
        QCOMPARE(m_oldSnapshot.filter(QStringLiteral("ancienne ")).size(), 2000);
        // The kills are placed by how far the file has grown, so every test function knows
        // the growth of a whole import from the start.
        importUninterrupted(freshFolder(QStringLiteral("measure")), m_growth);
        QVERIFY2(m_growth > 0, "an uninterrupted import did not grow the store");
    }

    // Without a kill the same import replaces the rows: what the kills interrupt is real work.
    void uninterruptedImportReplacesTheRows()
    {
        const QString folder = freshFolder(QStringLiteral("uninterrupted"));
        qint64 growth = 0;
        importUninterrupted(folder, growth);
        QCOMPARE(SqliteFile::query(databaseIn(folder), QStringLiteral("SELECT COUNT(*), MAX(id) FROM Task")),
                 QStringList{QStringLiteral("100000|100000")});
        QCOMPARE(SqliteFile::query(databaseIn(folder), QStringLiteral("SELECT username FROM AppSettings")),
                 QStringList{QStringLiteral("Nouveau")});
        QVERIFY2(growth > 1000000, qPrintable(QStringLiteral("the store grew by %1 bytes only").arg(growth)));
    }

    void killedImportLeavesTheOldRows_data()
    {
        QTest::addColumn<double>("partOfGrowth");
        QTest::newRow("as the deletions begin") << 0.0;
        QTest::newRow("a quarter into the inserts") << 0.25;
        QTest::newRow("half-way through the inserts") << 0.5;
    }

    void killedImportLeavesTheOldRows()
    {
        QFETCH(double, partOfGrowth);
        const QString folder = freshFolder(QStringLiteral("killed-%1").arg(QTest::currentDataTag()));
        const QString database = databaseIn(folder);
        const qint64 killAtSize = QFileInfo(database).size() + qint64(double(m_growth) * partOfGrowth);

        QProcess child;
        startChild(child, folder);
        QVERIFY(waitForJournal(database, child));
        while (QFileInfo(database).size() < killAtSize && QFile::exists(journalPath(database)))
            QThread::usleep(200);
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The transaction was open when the process died: its journal is still there.
        QVERIFY2(QFile::exists(journalPath(database)), "no transaction was open when the process died");

        {
            // The application opens the store: SQLite rolls the journal back.
            BackupStoreFixture store(folder);
            QVERIFY_OK(store.open());
            QCOMPARE(SqliteFile::query(database, QStringLiteral("PRAGMA integrity_check")),
                     QStringList{QStringLiteral("ok")});
            QCOMPARE(store.snapshot(), m_oldSnapshot);
        }
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], kChildFlag) == 0)
        return runChild(argc, argv);
    QCoreApplication application(argc, argv);
    BackupImportCrashTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "backup_import_crash_test.moc"
