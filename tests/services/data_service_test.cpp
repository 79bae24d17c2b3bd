#include "core/async_provider.h"
#include "data/models/app_settings.h"
#include "data/models/project.h"
#include "platform/fixed_documents_directory.h"
#include "providers/dashboard_stats.h"
#include "providers/project_stats.h"
#include "services/backup_document.h"
#include "services/backup_file.h"
#include "services/data_service.h"
#include "services/backup_samples.h"
#include "data/database/local_sqlite_connection.h"
#include "services/backup_contents.h"
#include "support/backup_store_fixture.h"
#include "support/records_backup_document.h"
#include "support/registry_fixture.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

const QString kReadFailure = QStringLiteral("Exception: Erreur lors de la lecture du fichier: ");
const QString kImportFailure = kReadFailure + QStringLiteral("Exception: Erreur lors de l'import des données: ");
const QString kSaveFailure = QStringLiteral("Exception: Erreur lors de la sauvegarde du fichier: ");
const QString kExportFailure = QStringLiteral("Exception: Erreur lors de l'export des données: ");

// A file that cannot be opened gives empty bytes, the same as an empty file. The callers compare
// with text that is not empty, so a missing file still fails the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The checks in here return from this helper, not from the test that called it: a failed write
// marks the test as failed, but its next lines still run. The file is closed when it goes out of
// scope, so the bytes are on disk when the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The backup text without its "exportDate" line.
QByteArray withoutExportDate(QByteArray text)
{
    // The search includes the line break before the member, and the removal runs from there up to
    // the next line break, which stays. The date's own comma goes with it, so "version": "1.0", is
    // followed directly by the "appSettings" line. A text without the member comes back unchanged.
    const qsizetype start = text.indexOf("\n  \"exportDate\": ");
    if (start < 0)
        return text;
    return text.remove(start, text.indexOf('\n', start + 1) - start);
}

} // namespace

class DataServiceTest : public QObject {
    Q_OBJECT

private slots:
    // --- Export ---------------------------------------------------------------------------

    void exportWritesEveryTableInTheBackupLayout()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));

        const Result<QString> path = store.exportToFile();
        QVERIFY_OK(path);
        // The name carries the clock's milliseconds. Reading the clock after the export gives the
        // same number because it has not been moved.
        QCOMPARE(path.value(), store.documentsPath() + QStringLiteral("/plenora_backup_%1.json").arg(store.clock->nowMs()));
        // The date inside kSeedBackup is the clock's starting time, so the clock must not be set
        // before this export.
        QCOMPARE(QString::fromUtf8(readAll(path.value())), QString::fromUtf8(kSeedBackup));
        // Nothing but the backup is left in the folder.
        QCOMPARE(QDir(store.documentsPath()).entryList(QDir::Files), QStringList{QFileInfo(path.value()).fileName()});
    }

    void exportOfAnEmptyStore()
    {
        // No settings row has been created yet at the first export, which is why "appSettings" is
        // null there.
        BackupStoreFixture store;
        QVERIFY_OK(store.open());
        const Result<QString> path = store.exportToFile();
        QVERIFY_OK(path);
        QCOMPARE(readAll(path.value()), QByteArray(kEmptyStoreBackup));

        // With the settings row that the start screen creates, only "appSettings" changes.
        QVERIFY_OK(readProvider(store.context->dbAppSettingsProvider()));
        const Result<nlohmann::ordered_json> document = store.exportAllData();
        QVERIFY_OK(document);
        // ordered_json keeps members in the order they were added, so comparing the dumps checks
        // the member order as well as the values.
        QCOMPARE(document.value()["appSettings"].dump(), AppSettings::defaultSettings().toJson().dump());
        QCOMPARE(document.value()["projects"].dump(), std::string("[]"));
    }

    // The times are built as local times and the expected texts are local too, so the rows do not
    // depend on the zone of the machine. Microseconds are added on top of the milliseconds: 999 ms
    // and 7 µs give .999007, each part padded to three digits.
    void exportDateShowsMicrosecondsOnlyWhenThereAreSome_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<int>("microseconds");
        QTest::addColumn<QString>("expected");
        const QDateTime leapNight(QDate(2024, 2, 29), QTime(23, 59, 59, 999));
        QTest::newRow("whole milliseconds") << leapNight << 0 << QStringLiteral("2024-02-29T23:59:59.999");
        QTest::newRow("microseconds") << leapNight << 7 << QStringLiteral("2024-02-29T23:59:59.999007");
        // Times before 1970 are negative, so the split into milliseconds and microseconds has to
        // round down. In a UTC zone this is -3599995 ms, or -3599994880 µs with the 120 added.
        // Division towards zero would give -3599994 ms and a remainder of -880, and so the wrong
        // fraction.
        QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(23, 0, 0, 5)) << 120
                                     << QStringLiteral("1969-12-31T23:00:00.005120");
        QTest::newRow("morning") << QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 60)) << 999
                                 << QStringLiteral("2025-01-02T03:04:05.060999");
    }

    void exportDateShowsMicrosecondsOnlyWhenThereAreSome()
    {
        QFETCH(QDateTime, local);
        QFETCH(int, microseconds);
        QFETCH(QString, expected);
        // exportDate takes microseconds since 1970, hence the factor of 1000 before the extra
        // microseconds are added.
        QCOMPARE(BackupDocument::exportDate(local.toMSecsSinceEpoch() * 1000 + microseconds), expected);
    }

    void textsEscapeOnlyQuotesBackslashesAndControlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("short escapes") << QStringLiteral("\b\t\n\f\r") << QByteArray(R"("\b\t\n\f\r")");
        QTest::newRow("other controls in lower case")
            << QString(QChar(0x01)) + QChar(0x1b) + QChar(0x1f) << QByteArray(R"("\u0001\u001b\u001f")");
        QTest::newRow("delete is not a control") << QString(QChar(0x7f)) << QByteArray("\"\x7f\"");
        QTest::newRow("slash") << QStringLiteral("a/b") << QByteArray(R"("a/b")");
        QTest::newRow("accents, symbols, emoji") << QStringLiteral("é✓🚀\u2028") << QStringLiteral("\"é✓🚀\u2028\"").toUtf8();
    }

    void textsEscapeOnlyQuotesBackslashesAndControlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        // The inner braces hold a string and a value, which the JSON library takes as one member,
        // so this builds an object and not an array. For a/b the whole text is an opening brace, a
        // line with "t": "a/b" indented by two spaces, and a closing brace.
        const std::string document = BackupFile::encode(nlohmann::ordered_json{{"t", text.toStdString()}});
        QCOMPARE(QByteArray::fromStdString(document), QByteArray("{\n  \"t\": ") + encoded + "\n}");
    }

    // The export writes its text straight from the rows. Whatever the rows hold, it must give
    // the records' own JSON forms in the file's layout, or the failure of reading the records,
    // in the file and in the object alike.
    void exportsAreTheRecordsJsonForm_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("fails");
        const QString looseSection = QStringLiteral("CREATE TABLE Section (id INTEGER PRIMARY KEY, projectId, name, color, "
                                                    "icon, position)");
        QTest::newRow("sample store") << kSeed << false;
        QTest::newRow("texts that are not UTF-8, NUL characters")
            << QStringList{QStringLiteral("INSERT INTO Project VALUES (1, CAST(X'61FF62C3' AS TEXT), 'a' || char(0) || 'b', "
                                          "0, 1, 1)"),
                           QStringLiteral("INSERT INTO TaskHistory VALUES (1, 1, CAST(X'EDA080' AS TEXT), '', '', 1)")}
            << false;
        QTest::newRow("numbers in text columns, extreme integers")
            << QStringList{QStringLiteral("INSERT INTO Task VALUES (9223372036854775807, -9223372036854775808, 0, 42, "
                                          "'', '', '', -1, -5, 0, 0)"),
                           QStringLiteral("INSERT INTO Subtask VALUES (1, 1, 's', -3, 0)")}
            << false;
        QTest::newRow("settings columns in another order")
            << QStringList{QStringLiteral("DROP TABLE AppSettings"),
                           QStringLiteral("CREATE TABLE AppSettings (isZuvoLikeMode INTEGER, locale TEXT, id INTEGER "
                                          "PRIMARY KEY, primaryColor, secondaryColor, accentColor, cardColor, "
                                          "backgroundImagePath, logoPath, loginBackgroundImagePath, loginLogoVariant, "
                                          "username, fontFamily, isDarkMode, cardStyle, elementSize, appBarColor)"),
                           QStringLiteral("INSERT INTO AppSettings VALUES (0, 'en', 1, 1, 2, 3, 4, 'b', NULL, NULL, "
                                          "'white', NULL, 'Inter', 5, 'sharp', 'large', 6)")}
            << false;
        QTest::newRow("empty value in a required column")
            << QStringList{QStringLiteral("DROP TABLE Section"), looseSection,
                           QStringLiteral("INSERT INTO Section VALUES (1, 1, NULL, 0, 'folder', 0)")}
            << true;
        QTest::newRow("text where a number goes")
            << QStringList{QStringLiteral("DROP TABLE Section"), looseSection,
                           QStringLiteral("INSERT INTO Section VALUES (1, 1, 's', 'rouge', 'folder', 0)")}
            << true;
        QTest::newRow("missing column")
            << QStringList{QStringLiteral("DROP TABLE Section"),
                           QStringLiteral("CREATE TABLE Section (id INTEGER PRIMARY KEY, projectId, name)")}
            << true;
        QTest::newRow("missing settings table and record table")
            << QStringList{QStringLiteral("DROP TABLE AppSettings"), QStringLiteral("DROP TABLE Subtask")} << true;
        QTest::newRow("missing settings table") << QStringList{QStringLiteral("DROP TABLE AppSettings")} << true;
    }

    void exportsAreTheRecordsJsonForm()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, fails);
        BackupStoreFixture store;
        QVERIFY_OK(store.open(rows));
        Result<LocalSqliteConnection> connection = LocalSqliteConnection::open(store.databasePath(), 1000);
        QVERIFY_OK(connection);
        const Result<BackupContents> records = BackupContents::readFrom(connection.value());

        const Result<nlohmann::ordered_json> object = store.exportAllData();
        const Result<QString> file = store.exportToFile();
        QCOMPARE(file.ok(), !fails);
        QVERIFY2(object.ok() != fails, qPrintable(object.ok() ? QString() : object.error()));
        QCOMPARE(records.ok(), !fails);
        if (fails) {
            QCOMPARE(object.error(), kExportFailure + records.error());
            QCOMPARE(file.error(), kSaveFailure + kExportFailure + records.error());
            return;
        }
        const nlohmann::ordered_json expected =
            recordsBackupDocument(records.value(), BackupDocument::exportDate(store.clock->nowUs()));
        QCOMPARE(readAll(file.value()), QByteArray::fromStdString(BackupFile::encode(expected)));
        QCOMPARE(object.value().dump(), expected.dump());
    }

    // The file name has no finer part than the millisecond. With the clock standing still the
    // second export gets the same path, and it must replace the first file instead of failing or
    // adding to it.
    void exportsWithinOneMillisecondShareTheFile()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open());
        const Result<QString> first = store.exportToFile();
        QVERIFY_OK(first);
        // The rows go in behind the service's back, so the second file differs from the first.
        // Finding kSeedBackup at the end proves that the export read the store again and that
        // nothing of the old file remained.
        SqliteFile::execute(store.databasePath(), kSeed);
        const Result<QString> second = store.exportToFile();
        QVERIFY_OK(second);
        QCOMPARE(second.value(), first.value());
        QCOMPARE(readAll(second.value()), QByteArray(kSeedBackup));
    }

    void exportFailures()
    {
        // No documents folder.
        {
            BackupStoreFixture store;
            QVERIFY_OK(store.open());
            // This second service shares the store's database but gets a directory object that has
            // no folder to offer, so the failure comes from the missing folder and not from the
            // database.
            DataService service(*store.context->databaseProvider(),
                                {std::make_shared<FixedDocumentsDirectory>(std::nullopt), store.chooser, store.clock});
            const Result<QString> path =
                awaitResult<QString>([&](auto done) { service.exportToFile(nullptr, done); });
            QVERIFY(!path);
            QCOMPARE(path.error(), kSaveFailure + QStringLiteral("aucun dossier Documents n'est disponible"));
        }
        // A table that cannot be read: the export's own prefix comes inside.
        {
            BackupStoreFixture store;
            QVERIFY_OK(store.open({QStringLiteral("DROP TABLE Subtask")}));
            const Result<QString> path = store.exportToFile();
            QVERIFY(!path);
            // Three layers show in one message: the save prefix, the export prefix and the
            // database error with SQLite's own words.
            QCOMPARE(path.error(), kSaveFailure
                                       + QStringLiteral("Exception: Erreur lors de l'export des données: Erreur de la base "
                                                        "de données locale : la requête a échoué (no such table: Subtask)"));
            // A failure while reading the rows must leave neither a partial backup nor a temporary
            // file in the folder.
            QVERIFY(QDir(store.documentsPath()).isEmpty());
        }
    }

    void failedWriteLeavesNoFileBehind()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        // The final name is taken by a folder, which the backup may not replace: the export
        // fails without leaving a temporary file behind or touching the folder.
        const QString finalPath = store.documentsPath() + QStringLiteral("/plenora_backup_%1.json").arg(store.clock->nowMs());
        // The folder gets the very name the export will choose. That works because the clock does
        // not move between building the path and exporting.
        QVERIFY(QDir().mkpath(finalPath));
        writeFile(finalPath + QStringLiteral("/keep.txt"), "kept");

        const Result<QString> path = store.exportToFile();
        QVERIFY(!path);
        // The test stops at the colon, as what follows is the reason for the failed write and may
        // differ between systems.
        QVERIFY2(path.error().startsWith(kSaveFailure + QStringLiteral("impossible d'écrire le fichier « ") + finalPath
                                         + QStringLiteral(" » : ")),
                 qPrintable(path.error()));
        // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
        // would also be found.
        QCOMPARE(QDir(store.documentsPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QFileInfo(finalPath).fileName()});
        QCOMPARE(readAll(finalPath + QStringLiteral("/keep.txt")), QByteArray("kept"));
    }

    // --- Import ---------------------------------------------------------------------------

    void exportThenImportRestoresTheSameRows()
    {
        // Goes the whole way round: source store to file, file into a target that holds other
        // data, and the target to a second file. The rows are compared after the import, and the
        // texts after the second export.
        BackupStoreFixture source;
        QVERIFY_OK(source.open(kSeed));
        const Result<QString> backup = source.exportToFile();
        QVERIFY_OK(backup);

        // The target holds other rows, more of them, and other settings.
        BackupStoreFixture target;
        // arg() fills each %1 with the same number, so the projects get ids and times 10, 20, 30,
        // 40 and 50. The tasks name no id and receive theirs from SQLite.
        QStringList others;
        for (int i = 1; i <= 5; ++i)
            others << QStringLiteral("INSERT INTO Project VALUES (%1, 'autre', '', 0, %1, %1)").arg(i * 10)
                   << QStringLiteral("INSERT INTO Task (title, sectionId, projectId, description, labels, notes, "
                                     "position, createdAt, updatedAt) VALUES ('x', 1, 1, '', '', '', 0, 0, 0)");
        QVERIFY_OK(target.open(others));
        QVERIFY_OK(readProvider(target.context->dbAppSettingsProvider())); // the default settings row
        QVERIFY_OK(target.importFile(backup.value()));

        // A subtask stored as 2 is exported as completed and comes back as 1. The target's key
        // counters stay above the keys it once gave out.
        SqliteFile::execute(source.databasePath(), {QStringLiteral("UPDATE Subtask SET isCompleted = 1 WHERE isCompleted <> 0")});
        // The key counters are left out because the target has given out higher keys than the
        // source; the rows themselves must be equal.
        QCOMPARE(target.snapshot(BackupStoreFixture::KeyCounters::LeftOut),
                 source.snapshot(BackupStoreFixture::KeyCounters::LeftOut));

        // 90061001 ms is one day, one hour, one minute, one second and one millisecond, so the
        // day, hour, minute, second and millisecond of the export date all change.
        target.clock->set(target.clock->now().addMSecs(90061001));
        const Result<QString> again = target.exportToFile();
        QVERIFY_OK(again);
        const QByteArray first = readAll(backup.value());
        const QByteArray second = readAll(again.value());
        // The texts must differ before the date is removed and match after it. The first check
        // shows that the second export wrote the new date, so the match below does not come from
        // comparing one text with itself.
        QVERIFY(first != second);
        QCOMPARE(withoutExportDate(second), withoutExportDate(first));
    }

    // The prefix tells how far each text gets: kReadFailure alone for text that is not a JSON
    // object, kImportFailure for an object whose contents are refused. Lines, columns and element
    // numbers count from 1.
    void badBackupFileLeavesTheStoreUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");

        // The closing brace is the 33rd character; it stands where a value or a closing bracket is
        // due.
        QTest::newRow("not JSON") << QByteArray(R"({"version": "1.0", "projects": [})")
                                  << kReadFailure + QStringLiteral("le fichier n'est pas un JSON valide (ligne 1, colonne 33)");
        QTest::newRow("empty file") << QByteArray()
                                    << kReadFailure + QStringLiteral("le fichier n'est pas un JSON valide (ligne 1, colonne 1)");
        QTest::newRow("array at the top") << QByteArray(R"([{"version": "1.0", "projects": []}])")
                                          << kReadFailure + QStringLiteral("le fichier ne contient pas un objet JSON");
        QTest::newRow("version alone") << QByteArray(R"({"version": "1.0"})")
                                       << kImportFailure + QStringLiteral("Exception: Structure JSON invalide");
        QTest::newRow("no version") << QByteArray(R"({"projects": [], "tasks": []})")
                                    << kImportFailure + QStringLiteral("Exception: Structure JSON invalide");
        QTest::newRow("member of the wrong type")
            << QByteArray(R"({"version": "1.0", "projects": [], "sections": {"id": 1}})")
            << kImportFailure + QStringLiteral("« sections » doit être un tableau");
        // The first project is fine without an id, but the second gives its id as the text "7". A
        // number in quotation marks is not converted, and the message names element 2.
        QTest::newRow("field of the wrong type")
            << QByteArray(R"({"version": "1.0", "projects": [{"name": "a"}, {"id": "7", "name": "b"}]})")
            << kImportFailure + QStringLiteral("« projects », élément 2 : Project : le champ « id » doit être un nombre entier");
        // 1.0 is a whole number in value, but JSON parsing gives a floating-point number, and the
        // field takes integers.
        QTest::newRow("integer with a fraction")
            << QByteArray(R"({"version": "1.0", "tasks": [{"title": "t", "position": 1.0}]})")
            << kImportFailure + QStringLiteral("« tasks », élément 1 : Task : le champ « position » doit être un nombre entier");
        QTest::newRow("element not an object")
            << QByteArray(R"({"version": "1.0", "tasks": [{"title": "t"}, 3]})")
            << kImportFailure + QStringLiteral("« tasks », élément 2 : Task : un objet JSON est attendu");
        QTest::newRow("isCompleted 0")
            << QByteArray(R"({"version": "1.0", "subtasks": [{"taskId": 1, "title": "s", "isCompleted": 0, "position": 0}]})")
            << kImportFailure
                   + QStringLiteral("« subtasks », élément 1 : Subtask : le champ « isCompleted » doit être un booléen "
                                    "(true ou false)");
        QTest::newRow("required member missing")
            << QByteArray(R"({"version": "1.0", "taskHistory": [{"taskId": 1, "changeType": "a", "oldValue": "",
                             "newValue": ""}]})")
            << kImportFailure + QStringLiteral("« taskHistory », élément 1 : TaskHistory : le champ « timestamp » est obligatoire");
        QTest::newRow("settings without isDarkMode")
            << QByteArray(R"({"version": "1.0", "appSettings": {"primaryColor": 1, "secondaryColor": 2, "accentColor": 3}})")
            << kImportFailure + QStringLiteral("« appSettings » : AppSettings : le champ « isDarkMode » est obligatoire");
        // The message names both places: the third element repeats the id of the first. The check
        // comes before the database, whose own wording appears in the next row.
        QTest::newRow("duplicate id")
            << QByteArray(R"({"version": "1.0", "projects": [{"id": 5}, {"id": 6}, {"id": 5}]})")
            << kImportFailure + QStringLiteral("« projects », élément 3 : l'identifiant 5 est déjà celui de l'élément 1");
        // Every other table is already replaced inside the transaction when the last one fails:
        // the new row without id takes key 3, which the next row names again.
        QTest::newRow("id taken by a new row in the last table")
            << QByteArray(R"({"version": "1.0", "appSettings": {"primaryColor": 1, "secondaryColor": 2, "accentColor": 3,
                             "isDarkMode": true, "cardStyle": "sharp", "elementSize": "large", "isZuvoLikeMode": false},
                             "projects": [{"id": 40, "name": "nouveau"}], "sections": [{"id": 41}],
                             "tasks": [{"id": 42}], "subtasks": [{"taskId": 42, "title": "s", "isCompleted": true,
                             "position": 0}], "taskHistory": [{"taskId": 42, "changeType": "a", "oldValue": "",
                             "newValue": "", "timestamp": 1}, {"id": 3, "taskId": 42, "changeType": "b",
                             "oldValue": "", "newValue": "", "timestamp": 2}]})")
            << kImportFailure
                   + QStringLiteral("Erreur de la base de données locale : une contrainte de la base de données n'est pas "
                                    "respectée (UNIQUE constraint failed: TaskHistory.id)");
        // The C3 byte begins a two-byte character, but a quotation mark follows. It is the 27th
        // byte of the second line, and the line count starts again after the line break in the
        // text.
        QTest::newRow("invalid UTF-8")
            << QByteArray("{\"version\": \"1.0\",\n\"projects\": [{\"name\": \"caf\xC3\"}]}")
            << kReadFailure + QStringLiteral("le fichier n'est pas un texte UTF-8 valide (ligne 2, colonne 27)");
        // The escape takes columns 43 to 48. The error is reported at the quotation mark in column
        // 49, where the second half of the pair should have begun.
        QTest::newRow("unpaired surrogate") << QByteArray(R"({"version": "1.0", "projects": [{"name": "\ud800"}]})")
                                            << kReadFailure
                                                   + QStringLiteral("le fichier n'est pas un JSON valide (ligne 1, colonne 49)");
        // 1e999 is well-formed JSON but too large for a double, so the message speaks of the range
        // and gives no position.
        QTest::newRow("number out of range") << QByteArray(R"({"version": "1.0", "projects": [{"color": 1e999}]})")
                                             << kReadFailure
                                                    + QStringLiteral("le fichier n'est pas un JSON valide (nombre hors limites)");
        QTest::newRow("cut short") << QByteArray(kSeedBackup).left(1000)
                                   << kReadFailure + QStringLiteral("le fichier n'est pas un JSON valide (ligne 44, colonne 21)");
    }

    // Imports each bad text over the sample store and expects the exact message, an unchanged
    // snapshot and no dataImported signal. The last two matter as much as the first: a failure
    // part-way through must be rolled back, and listeners must not hear of an import that did not
    // take place.
    void badBackupFileLeavesTheStoreUnchanged()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);

        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        const QStringList before = store.snapshot();
        QSignalSpy imported(store.service, &DataService::dataImported);
        const QString path = store.documentsPath() + QStringLiteral("/bad.json");
        writeFile(path, content);

        const Result<void> outcome = store.importFile(path);
        QVERIFY(!outcome);
        QCOMPARE(outcome.error(), message);
        QCOMPARE(store.snapshot(), before);
        QCOMPARE(imported.count(), 0);
    }

    void importWithoutAFile()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        const QStringList before = store.snapshot();

        // Dismissed chooser.
        const Result<void> dismissed = awaitResult<void>([&](auto done) { store.service->importFromFile(nullptr, done); });
        QVERIFY(!dismissed);
        QCOMPARE(dismissed.error(), kReadFailure + QStringLiteral("Exception: Aucun fichier sélectionné"));
        // One request with the json extension and without the save flag: the service asks for an
        // existing file to open, and asks once.
        QCOMPARE(store.chooser->requests().size(), 1);
        QCOMPARE(store.chooser->requests().first().extensions, QStringList{QStringLiteral("json")});
        QVERIFY(!store.chooser->requests().first().save);

        // A file that is gone by the time it is read.
        const QString missing = store.documentsPath() + QStringLiteral("/absent.json");
        const Result<void> unreadable = store.importFile(missing);
        QVERIFY(!unreadable);
        // The wording after the colon is the reason the file could not be read, so the comparison
        // stops before it.
        QVERIFY2(unreadable.error().startsWith(kReadFailure + QStringLiteral("impossible de lire le fichier « ") + missing
                                               + QStringLiteral(" » : ")),
                 qPrintable(unreadable.error()));
        QCOMPARE(store.snapshot(), before);
    }

    // A null member still counts as present, so the text has a valid structure, but it brings no
    // rows. Tables that the text does not name are emptied as well: the first row names just
    // "projects". The versions 2.0 and 7, a text and a number, are accepted like 1.0.
    void nullMembersEmptyTheTablesAndKeepTheSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("projects null") << QByteArray(R"({"version": "1.0", "projects": null})");
        QTest::newRow("settings null, version 2.0") << QByteArray(R"({"version": "2.0", "appSettings": null})");
        QTest::newRow("version 7, empty arrays") << QByteArray(R"({"tasks": [], "version": 7})");
    }

    void nullMembersEmptyTheTablesAndKeepTheSettings()
    {
        QFETCH(QByteArray, content);
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        // Read before the import and compared afterwards, so that any change to the settings row
        // would show, in whichever column.
        const QStringList settings = SqliteFile::query(store.databasePath(), QStringLiteral("SELECT * FROM AppSettings"));
        const QString path = store.documentsPath() + QStringLiteral("/b.json");
        writeFile(path, content);

        QVERIFY_OK(store.importFile(path));
        for (const char* table : {"Project", "Section", "Task", "Subtask", "TaskHistory"})
            QCOMPARE(SqliteFile::query(store.databasePath(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)),
                     QStringList{QStringLiteral("0")});
        QCOMPARE(SqliteFile::query(store.databasePath(), QStringLiteral("SELECT * FROM AppSettings")), settings);
    }

    void importFillsGapsOfTheFile()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed)); // no settings row, Project keys used up to 2
        SqliteFile::execute(store.databasePath(), {QStringLiteral("DELETE FROM AppSettings")});

        // The unknown "extra" holds an array, and the version comes last. Neither may stop the
        // import of an object that is already parsed.
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(R"({
            "projects": [{"name": "sans clé"}, {"id": 9, "name": "avec clé", "extra": [1, 2]}],
            "appSettings": {"primaryColor": 10, "secondaryColor": 20, "accentColor": 30, "isDarkMode": true,
                            "cardStyle": "sharp", "elementSize": "compact", "isZuvoLikeMode": false},
            "version": "1.0"})");
        QVERIFY_OK(store.importData(std::move(document)));

        const qint64 now = store.clock->nowMs();
        // Project keys 1 and 2 were used before, and emptying the table does not free them, so the
        // project without an id becomes 3 while the other keeps its 9. The missing description
        // becomes an empty text, the colour takes its default, and both times are the time of the
        // import.
        QCOMPARE(SqliteFile::query(store.databasePath(), QStringLiteral("SELECT * FROM Project ORDER BY id")),
                 (QStringList{QStringLiteral("3|sans clé||4280391411|%1|%1").arg(now),
                              QStringLiteral("9|avec clé||4280391411|%1|%1").arg(now)}));
        // The row gets id 1 although the file gives none. The app bar colour, also missing, takes
        // the primary colour 10. The card colour, logo variant, font and locale take defaults, and
        // the image paths and the user name stay NULL.
        QCOMPARE(SqliteFile::query(store.databasePath(), QStringLiteral("SELECT * FROM AppSettings")),
                 QStringList{QStringLiteral("1|10|20|30|10|4294967295|NULL|NULL|NULL|black|NULL|Roboto|fr|1|sharp|compact|0")});
    }

    void importedSettingsReplaceTheStoredRow()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(kSeedBackup);
        document["appSettings"]["username"] = "Léa";
        document["appSettings"]["isDarkMode"] = true;
        QVERIFY_OK(store.importData(std::move(document)));
        // The list holds a single entry, so the import replaced the row and did not add a second
        // one.
        QCOMPARE(SqliteFile::query(store.databasePath(), QStringLiteral("SELECT id, username, isDarkMode FROM AppSettings")),
                 QStringList{QStringLiteral("1|Léa|1")});
    }

    void importRecomputesTheLocalDataProviders()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        AppContext& context = *store.context;
        // The projects, dashboard and settings providers are read before the import so that each
        // already holds a value. Without these reads the later ones would compute for the first
        // time and prove nothing about recomputing.
        const Result<QList<Project>> projectsBefore = readProvider(context.projectsProvider());
        QVERIFY_OK(projectsBefore);
        QCOMPARE(projectsBefore.value().size(), 2);
        const Result<DashboardStats> statsBefore = readProvider(context.dashboardStatsProvider());
        QVERIFY_OK(statsBefore);
        QCOMPARE(statsBefore.value().totalTasks, 2);
        QVERIFY_OK(readProvider(context.dbAppSettingsProvider()));

        QVERIFY_OK(store.importData(nlohmann::ordered_json::parse(R"({"version": "1.0",
            "projects": [{"id": 7, "name": "Seul"}],
            "sections": [{"id": 4, "projectId": 7, "name": "Terminé"}],
            "tasks": [{"id": 1, "projectId": 7, "sectionId": 4, "description": "fait"}, {"id": 2, "projectId": 7},
                      {"id": 3, "projectId": 7}],
            "appSettings": {"primaryColor": 1, "secondaryColor": 2, "accentColor": 3, "isDarkMode": true,
                            "cardStyle": "sharp", "elementSize": "large", "isZuvoLikeMode": false}})")));

        const Result<QList<Project>> projectsAfter = readProvider(context.projectsProvider());
        QVERIFY_OK(projectsAfter);
        QCOMPARE(projectsAfter.value().size(), 1);
        QCOMPARE(projectsAfter.value().first().name, QStringLiteral("Seul"));
        const Result<DashboardStats> statsAfter = readProvider(context.dashboardStatsProvider());
        QVERIFY_OK(statsAfter);
        QCOMPARE(statsAfter.value().totalTasks, 3);
        // Of the three tasks, task 1 alone has a section, named "Terminé", and a description. The
        // other two leave both out and do not count as completed.
        QCOMPARE(statsAfter.value().completedTasks, 1);
        const Result<QHash<qint64, ProjectStats>> perProject = readProvider(context.projectStatsProvider());
        QVERIFY_OK(perProject);
        // The old projects 1 and 2 must be gone from the statistics, which leaves project 7 as the
        // one key.
        QCOMPARE(perProject.value().keys(), QList<qint64>{7});
        const auto settings = readProvider(context.dbAppSettingsProvider());
        QVERIFY_OK(settings);
        // The sample store has dark mode off and the imported settings turn it on, so a value kept
        // from before the import would fail here.
        QVERIFY(settings.value()->isDarkMode);
    }

    void statisticsCountTheRows()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        // The third subtask belongs to task 1, while the first two belong to task 2, so the count
        // covers the whole table and not one task. History entries are not part of the statistics.
        SqliteFile::execute(store.databasePath(), {QStringLiteral("INSERT INTO Subtask VALUES (3, 1, 'x', 0, 2)")});
        const Result<DataService::Statistics> counts = store.statistics();
        QVERIFY_OK(counts);
        QCOMPARE(counts.value(), (DataService::Statistics{{QStringLiteral("projects"), 2},
                                                          {QStringLiteral("sections"), 2},
                                                          {QStringLiteral("tasks"), 2},
                                                          {QStringLiteral("subtasks"), 3}}));

        // A database error comes through as it is.
        SqliteFile::execute(store.databasePath(), {QStringLiteral("DROP TABLE Section")});
        const Result<DataService::Statistics> failed = store.statistics();
        QVERIFY(!failed);
        // Unlike the export and the import, the statistics put no prefix of their own in front of
        // the database error.
        QCOMPARE(failed.error(),
                 QStringLiteral("Erreur de la base de données locale : la requête a échoué (no such table: Section)"));
    }

    void failureToOpenTheStoreReachesEveryOperation()
    {
        // The data folder is a file: the store cannot be opened.
        QTemporaryDir dir;
        BackupStoreFixture store(dir.path());
        writeFile(dir.filePath(QStringLiteral("data")), "not a folder");
        const Result<void> opened = store.open();
        QVERIFY(!opened);

        const Result<QString> exported = store.exportToFile();
        QVERIFY(!exported);
        QCOMPARE(exported.error(), kSaveFailure + kExportFailure + opened.error());
        const Result<void> imported = awaitResult<void>([&](auto done) { store.service->importFromFile(nullptr, done); });
        QVERIFY(!imported);
        QCOMPARE(imported.error(), kImportFailure + opened.error());
        QVERIFY(store.chooser->requests().isEmpty()); // no file is asked for a store that cannot take it
        const Result<DataService::Statistics> counts = store.statistics();
        QVERIFY(!counts);
        QCOMPARE(counts.error(), opened.error());
    }

    // --- Delivery -------------------------------------------------------------------------

    void completionsRunLaterOnTheCallingThread()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        // Set after the call has returned. A completion that ran inside the call would find it
        // false and fail its first check.
        bool returned = false;
        QThread* thread = nullptr;
        bool completed = false;
        store.service->getDataStatistics(nullptr, [&](Result<DataService::Statistics> counts) {
            QVERIFY(returned);
            QVERIFY(counts.ok());
            thread = QThread::currentThread();
            completed = true;
        });
        returned = true;
        // This macro keeps processing events while it waits, which lets the completion arrive on
        // this thread. A plain blocking wait would hold it back.
        QTRY_VERIFY(completed);
        QCOMPARE(thread, QThread::currentThread());

        // Also a failure found before anything runs.
        bool failed = false;
        returned = false;
        // With no chooser at all the import ends like a dismissed one, with the same message. It
        // fails without touching a file or the database, and must still report after the call has
        // returned.
        DataService orphan(*store.context->databaseProvider(), {nullptr, nullptr, store.clock});
        orphan.importFromFile(nullptr, [&](Result<void> outcome) {
            QVERIFY(returned);
            QCOMPARE(outcome.error(), kReadFailure + QStringLiteral("Exception: Aucun fichier sélectionné"));
            failed = true;
        });
        returned = true;
        QTRY_VERIFY(failed);
    }

    // The context object decides whether the caller's completion runs, not whether the import
    // does. Destroying it drops the callback, while the import carries on and the service still
    // emits dataImported.
    void importIsAnnouncedEvenWhenItsCallerIsGone()
    {
        BackupStoreFixture store;
        QVERIFY_OK(store.open(kSeed));
        QSignalSpy imported(store.service, &DataService::dataImported);
        auto page = std::make_unique<QObject>();
        bool called = false;
        store.service->importData(nlohmann::ordered_json::parse(R"({"version": "1.0", "projects": []})"), page.get(),
                                  [&](Result<void>) { called = true; });
        // Destroyed right after the call, before events are processed again, so the completion
        // cannot have been delivered yet.
        page.reset();
        QTRY_COMPARE(imported.count(), 1);
        // The signal may come before a completion that is still queued. These 20 ms of event
        // processing give a wrongly kept callback time to run before the check.
        QTest::qWait(20);
        QVERIFY(!called);
        QCOMPARE(SqliteFile::query(store.databasePath(), QStringLiteral("SELECT COUNT(*) FROM Project")),
                 QStringList{QStringLiteral("0")});
    }
};

QTEST_GUILESS_MAIN(DataServiceTest)
#include "data_service_test.moc"
