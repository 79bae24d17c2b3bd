#include "services/data_service.h"

#include "data/dao/project_dao.h"
#include "data/dao/section_dao.h"
#include "data/dao/subtask_dao.h"
#include "data/dao/task_dao.h"
#include "data/database/app_database.h"
#include "data/database/local_sqlite_connection.h"
#include "platform/clock.h"
#include "platform/documents_directory.h"
#include "platform/file_chooser.h"
#include "services/backup_contents.h"
#include "services/backup_document.h"
#include "services/backup_failure.h"
#include "services/backup_file.h"
#include "services/backup_reader.h"
#include "services/backup_text_writer.h"
#include "services/mapped_file.h"
#include "services/pending_file.h"

#include <QPointer>
#include <QThreadPool>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace BackupFailure;

namespace {

// The backup object of the store, read back from the text the file export writes, so that
// the object and the file never disagree; failures carry the export prefix.
Result<Json> exportDocument(LocalSqliteConnection& connection, const Clock& clock)
{
    const Result<std::string> text = BackupTextWriter::write(connection, BackupDocument::exportDate(clock.nowUs()));
    if (!text)
        return wrapped(kExportPrefix, text.error());
    return Json::parse(text.value());
}

// Frees a large value on a pool thread: releasing hundreds of thousands of small allocations
// would otherwise hold up the import by a good part of a second.
template <typename T>
void releaseElsewhere(T value)
{
    auto held = std::make_shared<T>(std::move(value));
    QThreadPool::globalInstance()->start([held]() mutable { held.reset(); });
}

// Replaces the store by the records; failures carry the import prefix.
Result<void> replaceStore(LocalSqliteConnection& connection, BackupContents contents)
{
    const Result<void> replaced = contents.replaceStore(connection);
    releaseElsewhere(std::move(contents));
    if (!replaced)
        return wrapped(kImportPrefix, replaced.error());
    return {};
}

// The import's part of every import job; its failures carry the import prefix. Every element
// is converted and checked before the store is touched, then the store is replaced at once.
Result<void> importDocument(LocalSqliteConnection& connection, Json document, const Clock& clock)
{
    Result<BackupContents> contents = BackupDocument::fromJson(document, clock.nowMs());
    releaseElsewhere(std::move(document));
    if (!contents)
        return wrapped(kImportPrefix, contents.error());
    return replaceStore(connection, std::move(contents).value());
}

Error noFileChosen()
{
    return wrapped(kReadPrefix, raised(QStringLiteral("Aucun fichier sélectionné")).message);
}

Result<DataService::Statistics> countRows(LocalSqliteConnection& connection)
{
    DataService::Statistics counts;
    const Result<void> counted =
        connection.runInTransaction(LocalSqliteConnection::TransactionMode::Deferred, [&]() -> Result<void> {
            const std::pair<const char*, Result<qint64> (*)(LocalSqliteConnection&)> tables[] = {
                {"projects", &ProjectDao::countAll},
                {"sections", &SectionDao::countAll},
                {"tasks", &TaskDao::countAll},
                {"subtasks", &SubtaskDao::countAll}};
            for (const auto& [key, countAll] : tables) {
                const Result<qint64> count = countAll(connection);
                if (!count)
                    return Error{count.error()};
                counts.insert(QString::fromLatin1(key), count.value());
            }
            return {};
        });
    if (!counted)
        return Error{counted.error()};
    return counts;
}

} // namespace

DataService::DataService(DatabaseProvider& database, Platform platform, QObject* parent)
    : QObject(parent), m_database(database), m_platform(std::move(platform))
{
}

template <typename T>
void DataService::completeLater(QObject* context, Completion<T> done, Result<T> result)
{
    const QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        this,
        [guard, guarded = context != nullptr, done = std::move(done), result = std::move(result)]() mutable {
            if (guarded && !guard)
                return;
            done(std::move(result));
        },
        Qt::QueuedConnection);
}

void DataService::withDatabase(DatabaseCompletion next)
{
    m_database.read(this,
                    [next = std::move(next)](const Result<std::shared_ptr<AppDatabase>>& opened) { next(opened); });
}

void DataService::exportAllData(QObject* context, Completion<Json> done)
{
    const QPointer<QObject> guard(context);
    withDatabase([this, guard, context, done = std::move(done)](Result<std::shared_ptr<AppDatabase>> opened) mutable {
        if (context && !guard)
            return;
        if (!opened) {
            completeLater<Json>(context, std::move(done), wrapped(kExportPrefix, opened.error()));
            return;
        }
        opened.value()->connection().run<Json>(
            context,
            [clock = m_platform.clock](LocalSqliteConnection& connection) { return exportDocument(connection, *clock); },
            std::move(done));
    });
}

void DataService::exportToFile(QObject* context, Completion<QString> done)
{
    const QPointer<QObject> guard(context);
    withDatabase([this, guard, context, done = std::move(done)](Result<std::shared_ptr<AppDatabase>> opened) mutable {
        if (context && !guard)
            return;
        if (!opened) {
            completeLater<QString>(context, std::move(done),
                                   wrapped(kSavePrefix, wrapped(kExportPrefix, opened.error()).message));
            return;
        }
        const std::optional<QString> documents =
            m_platform.documents ? m_platform.documents->path() : std::optional<QString>();
        opened.value()->connection().run<QString>(
            context,
            [clock = m_platform.clock, documents](LocalSqliteConnection& connection) -> Result<QString> {
                // The text goes from the rows to the file piece by piece, without a JSON tree.
                // Without a folder or an open file the store is read all the same, so that a
                // failure to read it is the one reported, as when the text comes first.
                const bool hasFolder = documents && !documents->isEmpty();
                // One reading of the clock for the name and the stamp, so that they never
                // fall on either side of a millisecond.
                const qint64 nowUs = clock->nowUs();
                const qint64 nowMs = nowUs / 1000 - (nowUs % 1000 < 0 ? 1 : 0);
                const QString path =
                    hasFolder ? *documents + QLatin1Char('/') + BackupFile::fileName(nowMs) : QString();
                std::optional<PendingFile> file;
                if (hasFolder)
                    file.emplace(path);
                const Result<void> exported = BackupTextWriter::write(
                    connection, BackupDocument::exportDate(nowUs), [&file](std::string_view piece) {
                        if (file)
                            file->write(piece);
                    });
                if (!exported)
                    return wrapped(kSavePrefix, wrapped(kExportPrefix, exported.error()).message);
                if (!hasFolder)
                    return wrapped(kSavePrefix, QStringLiteral("aucun dossier Documents n'est disponible"));
                if (Result<void> written = file->commit(); !written)
                    return wrapped(kSavePrefix, written.error());
                return path;
            },
            std::move(done));
    });
}

void DataService::importFromFile(QObject* context, Completion<void> done)
{
    const QPointer<QObject> guard(context);
    withDatabase([this, guard, context, done = std::move(done)](Result<std::shared_ptr<AppDatabase>> opened) mutable {
        if (context && !guard)
            return;
        if (!opened) {
            completeLater<void>(context, std::move(done),
                                wrapped(kReadPrefix, wrapped(kImportPrefix, opened.error()).message));
            return;
        }
        if (!m_platform.fileChooser) {
            completeLater<void>(context, std::move(done), noFileChosen());
            return;
        }
        const QPointer<DataService> self(this);
        m_platform.fileChooser->chooseOpenFile(
            QStringLiteral("JSON"), {QStringLiteral("json")},
            [self, database = opened.value(), guard, context,
             done = std::move(done)](std::optional<QString> path) mutable {
                if (!self || (context && !guard))
                    return;
                if (!path || path->isEmpty()) {
                    self->completeLater<void>(context, std::move(done), noFileChosen());
                    return;
                }
                self->runImport(
                    *database,
                    [clock = self->m_platform.clock, path = *path](LocalSqliteConnection& connection) -> Result<void> {
                        const Result<std::unique_ptr<MappedFile>> bytes = MappedFile::open(path);
                        if (!bytes)
                            return wrapped(kReadPrefix, bytes.error());
                        const std::string_view text = bytes.value()->view();
                        // A backup as the export writes it is read without its JSON tree; any other
                        // text, and every failure, takes the general path, which words the failures.
                        if (std::optional<BackupContents> contents = BackupReader::read(text, clock->nowMs())) {
                            if (Result<void> imported = replaceStore(connection, std::move(*contents)); !imported)
                                return wrapped(kReadPrefix, imported.error());
                            return {};
                        }
                        Result<Json> document = BackupFile::decode(text);
                        if (!document)
                            return wrapped(kReadPrefix, document.error());
                        if (Result<void> imported = importDocument(connection, std::move(document).value(), *clock);
                            !imported)
                            return wrapped(kReadPrefix, imported.error());
                        return {};
                    },
                    context, std::move(done));
            });
    });
}

void DataService::importData(Json data, QObject* context, Completion<void> done)
{
    const QPointer<QObject> guard(context);
    withDatabase([this, guard, context, data = std::move(data), done = std::move(done)](
                     Result<std::shared_ptr<AppDatabase>> opened) mutable {
        if (context && !guard)
            return;
        if (!opened) {
            completeLater<void>(context, std::move(done), wrapped(kImportPrefix, opened.error()));
            return;
        }
        // The document moves to the database thread and is released away from this one.
        auto document = std::make_shared<Json>(std::move(data));
        runImport(
            *opened.value(),
            [clock = m_platform.clock, document](LocalSqliteConnection& connection) mutable {
                return importDocument(connection, std::move(*document), *clock);
            },
            context, std::move(done));
    });
}

void DataService::getDataStatistics(QObject* context, Completion<Statistics> done)
{
    const QPointer<QObject> guard(context);
    withDatabase([guard, context, done = std::move(done), this](Result<std::shared_ptr<AppDatabase>> opened) mutable {
        if (context && !guard)
            return;
        if (!opened) {
            completeLater<Statistics>(context, std::move(done), Error{opened.error()});
            return;
        }
        opened.value()->connection().run<Statistics>(context, &countRows, std::move(done));
    });
}

void DataService::runImport(AppDatabase& database, DatabaseConnection::Job<void> job, QObject* context,
                            Completion<void> done)
{
    // The service is the context of the job itself: an import that succeeded is announced
    // even when its caller has gone in the meantime.
    const QPointer<QObject> guard(context);
    database.connection().run<void>(
        this, std::move(job), [this, guard, context, done = std::move(done)](Result<void> imported) {
            if (imported)
                emit dataImported();
            if (context && !guard)
                return;
            done(std::move(imported));
        });
}
