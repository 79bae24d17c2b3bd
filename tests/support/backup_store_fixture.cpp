/*
 * Sets up an application context on a folder, with preferences and credentials held in memory, and
 * turns the callback-based backup operations into calls that wait for their result. Snapshots and
 * added rows go straight to the SQLite file instead of through the service, so a test can compare
 * the stored data independently of the code that wrote it.
 */
#include "support/backup_store_fixture.h"

#include "data/database/schema.h"
#include "platform/fixed_documents_directory.h"
#include "platform/memory_credential_store.h"
#include "platform/memory_preference_store.h"
#include "support/registry_fixture.h"
#include "support/sqlite_file.h"

#include <QDir>

// An empty folder name means a temporary one, deleted with the fixture. ownFolder is declared
// before context and so destroyed after it. A given folder is left in place.
BackupStoreFixture::BackupStoreFixture(const QString& givenFolder)
{
    if (givenFolder.isEmpty()) {
        ownFolder = std::make_unique<QTemporaryDir>();
        folder = ownFolder->path();
    } else {
        folder = givenFolder;
    }
    QDir(folder).mkpath(QStringLiteral("documents"));

    PlatformAdapters adapters;
    adapters.preferences = std::make_shared<MemoryPreferenceStore>();
    adapters.credentials = std::make_shared<MemoryCredentialStore>();
    adapters.clock = clock;
    adapters.dataDir = QDir(folder).filePath(QStringLiteral("data"));
    adapters.documents = std::make_shared<FixedDocumentsDirectory>(documentsPath());
    adapters.fileChooser = chooser;
    context = std::make_unique<AppContext>(std::move(adapters));
    service = context->dataService();
}

QString BackupStoreFixture::databasePath() const
{
    return QDir(folder).filePath(QStringLiteral("data/") + QString::fromLatin1(Schema::kFileName));
}

QString BackupStoreFixture::documentsPath() const
{
    return QDir(folder).filePath(QStringLiteral("documents"));
}

// Reading the provider has to come first: it creates the tables the rows are inserted into.
Result<void> BackupStoreFixture::open(const QStringList& rows)
{
    const Result<std::shared_ptr<AppDatabase>> opened = readProvider(context->databaseProvider());
    if (!opened)
        return Error{opened.error()};
    if (!rows.isEmpty())
        SqliteFile::execute(databasePath(), rows);
    return {};
}

QStringList BackupStoreFixture::snapshot(KeyCounters counters) const
{
    QStringList rows;
    QStringList tables = SqliteFile::tableNames(databasePath());
    if (counters == KeyCounters::Included)
        tables << QStringLiteral("sqlite_sequence");
    for (const QString& table : tables) {
        // The heading keeps an empty table visible and ties the rows below it to their table.
        rows << QStringLiteral("# ") + table;
        // Without an ORDER BY, SQLite promises no row order, and equal stores could give different
        // snapshots.
        const QString order =
            table == QLatin1String("sqlite_sequence") ? QStringLiteral("name") : QStringLiteral("rowid");
        rows << SqliteFile::query(databasePath(), QStringLiteral("SELECT * FROM `%1` ORDER BY %2").arg(table, order));
    }
    return rows;
}

Result<QString> BackupStoreFixture::exportToFile(int timeoutMs)
{
    return awaitResult<QString>([&](auto done) { service->exportToFile(nullptr, done); }, timeoutMs);
}

Result<nlohmann::ordered_json> BackupStoreFixture::exportAllData()
{
    return awaitResult<nlohmann::ordered_json>([&](auto done) { service->exportAllData(nullptr, done); });
}

Result<void> BackupStoreFixture::importFile(const QString& path, int timeoutMs)
{
    // Queued before the import starts, so the answer is there when the chooser is asked.
    chooser->addAnswer(path);
    return awaitResult<void>([&](auto done) { service->importFromFile(nullptr, done); }, timeoutMs);
}

Result<void> BackupStoreFixture::importData(nlohmann::ordered_json data)
{
    // Moving out of data is fine because awaitResult calls this lambda once.
    return awaitResult<void>([&](auto done) { service->importData(std::move(data), nullptr, done); });
}

Result<DataService::Statistics> BackupStoreFixture::statistics()
{
    return awaitResult<DataService::Statistics>([&](auto done) { service->getDataStatistics(nullptr, done); });
}
