// Arbitrary bytes as a backup file, imported into a small store the way the backup service
// does it on the database thread. Beyond not crashing, it checks the promises of the import
// and export: a refused file leaves every table as it was; the direct reading of a backup
// agrees with the general path; an accepted file leaves a store whose backup is the same
// whether written from the rows or from the records, and imports back to the same rows.

#include "data/database/database_setup.h"
#include "data/database/schema.h"
#include "data/database/local_sqlite_connection.h"
#include "services/backup_contents.h"
#include "services/backup_document.h"
#include "services/backup_file.h"
#include "services/backup_reader.h"
#include "services/backup_text_writer.h"
#include "support/records_backup_document.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr qint64 kNowMs = 1750000000000;

constexpr const char* kSeed[] = {
    "DELETE FROM TaskHistory",
    "DELETE FROM Subtask",
    "DELETE FROM Task",
    "DELETE FROM Section",
    "DELETE FROM Project",
    "DELETE FROM AppSettings",
    "DELETE FROM sqlite_sequence",
    "INSERT INTO Project VALUES (1, 'Ancien', 'd', 4280391411, 1, 2)",
    "INSERT INTO Section VALUES (1, 1, 'Terminé', 4280391411, 'folder', 0)",
    "INSERT INTO Task VALUES (1, 1, 1, 't', '', '', '', NULL, 0, 3, 3)",
    "INSERT INTO Task VALUES (5, 1, 1, 'u', 'x', '', '', 7, 1, 4, 4)",
    "INSERT INTO Subtask VALUES (1, 1, 's', 1, 0)",
    "INSERT INTO TaskHistory VALUES (1, 1, 'title', 'a', 'b', 5)",
    "INSERT INTO AppSettings VALUES (1, 1, 2, 3, 4, 5, NULL, NULL, NULL, 'black', NULL, 'Roboto', 'fr', 0, "
    "'rounded', 'normal', 1)",
};

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "import fuzzer: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// One store in memory for the whole run, brought back to the same rows and key counters
// before every input.
LocalSqliteConnection& seededStore()
{
    static LocalSqliteConnection* store = [] {
        Result<LocalSqliteConnection> opened = LocalSqliteConnection::open(QStringLiteral(":memory:"), 0);
        if (!opened)
            fail("cannot open", opened.error());
        if (Result<void> setUp = DatabaseSetup::run(opened.value(), Schema::registeredMigrations()); !setUp)
            fail("cannot create the tables", setUp.error());
        return new LocalSqliteConnection(std::move(opened).value());
    }();
    for (const char* sql : kSeed) {
        if (Result<void> seeded = store->execute(sql); !seeded)
            fail("cannot seed", seeded.error());
    }
    return *store;
}

BackupContents read(LocalSqliteConnection& store)
{
    Result<BackupContents> contents = BackupContents::readFrom(store);
    if (!contents)
        fail("cannot read the store", contents.error());
    return std::move(contents).value();
}

// The import of one backup text along the general path, without the threads. Whenever the
// direct reading gives records, they must be the ones this path converts.
Result<void> import(LocalSqliteConnection& store, std::string_view text)
{
    const std::optional<BackupContents> direct = BackupReader::read(text, kNowMs);
    Result<nlohmann::ordered_json> document = BackupFile::decode(text);
    if (!document) {
        if (direct)
            fail("the direct reading accepted a text the parser refuses:", document.error());
        return Error{document.error()};
    }
    Result<BackupContents> contents = BackupDocument::fromJson(document.value(), kNowMs);
    if (!contents) {
        if (direct)
            fail("the direct reading accepted a backup the conversion refuses:", contents.error());
        return Error{contents.error()};
    }
    if (direct && !(*direct == contents.value()))
        fail("the direct reading and the conversion differ");
    return contents.value().replaceStore(store);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LocalSqliteConnection& store = seededStore();
    const BackupContents before = read(store);

    const Result<void> imported = import(store, std::string_view(reinterpret_cast<const char*>(data), size));
    if (store.inTransaction())
        fail("a transaction was left open");
    const BackupContents after = read(store);
    if (!imported) {
        if (!(after == before))
            fail("a refused file changed the store:", imported.error());
        return 0;
    }

    const QString exportDate = BackupDocument::exportDate(kNowMs * 1000);
    const std::string backup = BackupFile::encode(recordsBackupDocument(after, exportDate));
    const Result<std::string> written = BackupTextWriter::write(store, exportDate);
    if (!written || written.value() != backup)
        fail("the export differs from the records' JSON forms");
    if (Result<void> again = import(store, backup); !again)
        fail("the store's own backup was refused:", again.error());
    if (!(read(store) == after))
        fail("the store's own backup did not restore its rows");
    return 0;
}
