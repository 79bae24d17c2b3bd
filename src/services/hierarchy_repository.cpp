#include "services/hierarchy_repository.h"

#include "core/guarded_callback.h"
#include "data/database/database_connection.h"
#include "data/database/local_sqlite_connection.h"
#include "data/replica/replica_schema.h"
#include "data/replica/replica_store.h"
#include "platform/clock.h"
#include "services/project_api_service.h"
#include "services/replica_records_conversion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace ReplicaRecordsConversion;

namespace {

constexpr int kBusyTimeoutMs = 2000;
const QString kUpcomingKey = QStringLiteral("upcoming");

QString calendarKey(const QDate& start, const QDate& end)
{
    return QStringLiteral("calendar:%1:%2").arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate));
}

// A load of the replica whose rows become the records of the read, on the database thread.
template <typename T, typename Row>
std::function<Result<std::optional<std::pair<T, qint64>>>(LocalSqliteConnection&)> converted(
    std::function<Result<std::optional<ReplicaSnapshot<Row>>>(LocalSqliteConnection&)> load,
    std::function<T(const Row&)> convert)
{
    return [load = std::move(load), convert = std::move(convert)](
               LocalSqliteConnection& connection) -> Result<std::optional<std::pair<T, qint64>>> {
        Result<std::optional<ReplicaSnapshot<Row>>> loaded = load(connection);
        if (!loaded)
            return Error{loaded.error()};
        if (!loaded.value())
            return std::optional<std::pair<T, qint64>>();
        return std::optional<std::pair<T, qint64>>(std::pair<T, qint64>(convert(loaded.value()->value),
                                                                       loaded.value()->savedAtMs));
    };
}

} // namespace

HierarchyRepository::HierarchyRepository(ProjectApiService* api, const Clock& clock, QString dataDirectory,
                                         QObject* parent)
    : QObject(parent), m_api(api), m_clock(clock), m_dataDirectory(std::move(dataDirectory))
{
}

HierarchyRepository::~HierarchyRepository() = default;

QString HierarchyRepository::fileNameFor(const QString& email)
{
    // The address itself stays out of the file name: the folder may be listed by others.
    const QByteArray digest =
        QCryptographicHash::hash(email.trimmed().toLower().toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("plenora_replica_%1.db").arg(QString::fromLatin1(digest));
}

void HierarchyRepository::openAccount(const QString& email)
{
    if (email.trimmed().isEmpty() || m_dataDirectory.isEmpty()) {
        m_replica.reset();
        m_path.clear();
        return;
    }
    const QString path = QDir(m_dataDirectory).filePath(fileNameFor(email));
    if (path == m_path && m_replica)
        return;
    m_path = path;
    // The previous connection finishes its jobs (a deletion of this very file among them)
    // before the new one opens.
    m_replica.reset();
    m_replica = std::make_unique<DatabaseConnection>(path, kBusyTimeoutMs);
    m_replica->open(
        [path](LocalSqliteConnection& connection) -> Result<void> {
            // Before anything is written: the file, and the journals SQLite gives the same
            // mode, are for the account's owner only.
            if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return Error{QStringLiteral("les droits du fichier « %1 » ne peuvent pas être restreints")
                                 .arg(QDir::toNativeSeparators(path))};
            return ReplicaSchema::prepare(connection);
        },
        this, {});
}

void HierarchyRepository::removeAccount()
{
    if (!m_replica)
        return;
    // Queued behind the writes already issued, so none of them brings the file back. The
    // closed connection stays until the next account: later jobs find it closed.
    m_replica->closeAndRemoveFile(this, {});
    m_path.clear();
}

void HierarchyRepository::save(std::function<Result<void>(LocalSqliteConnection&, qint64)> write)
{
    if (!m_replica)
        return;
    const qint64 savedAtMs = m_clock.nowMs();
    m_replica->run<void>(
        this, [write = std::move(write), savedAtMs](LocalSqliteConnection& connection) { return write(connection, savedAtMs); },
        [this](Result<void>) { emit replicaWritten(); });
}

template <typename T>
void HierarchyRepository::read(QObject* context, Completion<T> done, std::function<void(QObject*, Completion<T>)> call,
                               std::function<void(const T&)> keep, ReplicaLoad<T> load)
{
    Completion<T> finish = guardedBy(context, std::move(done));
    call(this, [this, finish = std::move(finish), keep = std::move(keep),
                load = std::move(load)](const ApiResult<T>& result) mutable {
        if (result) {
            keep(result.value());
            finish(result);
            return;
        }
        if (!result.isUnreachable() || !m_replica) {
            finish(result);
            return;
        }
        m_replica->run<std::optional<std::pair<T, qint64>>>(
            this, std::move(load),
            [result, finish = std::move(finish)](Result<std::optional<std::pair<T, qint64>>> loaded) {
                if (!loaded || !loaded.value()) {
                    finish(result);
                    return;
                }
                finish(ApiResult<T>::fromReplica(std::move(loaded.value()->first),
                                                 QDateTime::fromMSecsSinceEpoch(loaded.value()->second)));
            });
    });
}

void HierarchyRepository::getProjects(QObject* context, Completion<QList<HierarchyItem>> done)
{
    using T = QList<HierarchyItem>;
    read<T>(
        context, std::move(done), [api = m_api](QObject* owner, auto reply) { api->getProjects(owner, std::move(reply)); },
        [this](const T& projects) {
            save([projects](LocalSqliteConnection& connection, qint64 savedAtMs) {
                return ReplicaStore::saveProjectList(connection, toReplica(projects), savedAtMs);
            });
        },
        converted<T, QList<ReplicaItem>>(
            [](LocalSqliteConnection& connection) { return ReplicaStore::loadProjectList(connection); },
            [](const QList<ReplicaItem>& rows) { return fromReplica(rows); }));
}

void HierarchyRepository::getLeadingProjects(int count, QObject* context, Completion<QList<HierarchyItem>> done)
{
    using T = QList<HierarchyItem>;
    read<T>(
        context, std::move(done),
        [api = m_api, count](QObject* owner, auto reply) { api->getLeadingProjects(count, owner, std::move(reply)); },
        [this](const T& projects) {
            save([projects](LocalSqliteConnection& connection, qint64 savedAtMs) {
                return ReplicaStore::saveLeadingProjects(connection, toReplica(projects), savedAtMs);
            });
        },
        converted<T, QList<ReplicaItem>>(
            [count](LocalSqliteConnection& connection) { return ReplicaStore::loadLeadingProjects(connection, count); },
            [](const QList<ReplicaItem>& rows) { return fromReplica(rows); }));
}

void HierarchyRepository::getItem(HierarchyLevel level, qint64 id, QObject* context,
                                  Completion<std::optional<HierarchyItem>> done)
{
    using T = std::optional<HierarchyItem>;
    using Call = void (ProjectApiService::*)(qint64, QObject*, ProjectApiService::Completion<T>);
    const Call call = level == HierarchyLevel::Project  ? &ProjectApiService::getProject
                      : level == HierarchyLevel::Action ? &ProjectApiService::getAction
                                                        : &ProjectApiService::getSubAction;
    read<T>(
        context, std::move(done),
        [api = m_api, call, id](QObject* owner, auto reply) { (api->*call)(id, owner, std::move(reply)); },
        [this](const T& item) {
            if (!item)
                return;
            save([page = toReplicaPage(*item)](LocalSqliteConnection& connection, qint64 savedAtMs) {
                return ReplicaStore::saveItemPage(connection, page, savedAtMs);
            });
        },
        converted<T, ReplicaItemPage>(
            [level, id](LocalSqliteConnection& connection) {
                return ReplicaStore::loadItemPage(connection, static_cast<int>(level), id);
            },
            [](const ReplicaItemPage& page) { return T(fromReplica(page)); }));
}

void HierarchyRepository::getDashboardStats(QObject* context, Completion<std::optional<DashboardFigures>> done)
{
    using T = std::optional<DashboardFigures>;
    read<T>(
        context, std::move(done),
        [api = m_api](QObject* owner, auto reply) { api->getDashboardStats(owner, std::move(reply)); },
        [this](const T& figures) {
            if (!figures)
                return;
            save([saved = toReplica(*figures)](LocalSqliteConnection& connection, qint64 savedAtMs) {
                return ReplicaStore::saveFigures(connection, saved, savedAtMs);
            });
        },
        converted<T, ReplicaFigures>(
            [](LocalSqliteConnection& connection) { return ReplicaStore::loadFigures(connection); },
            [](const ReplicaFigures& figures) { return T(fromReplica(figures)); }));
}

void HierarchyRepository::getUpcomingTasks(QObject* context, Completion<QList<CalendarTask>> done)
{
    using T = QList<CalendarTask>;
    read<T>(
        context, std::move(done),
        [api = m_api](QObject* owner, auto reply) { api->getUpcomingTasks(owner, std::move(reply)); },
        [this](const T& tasks) {
            save([rows = toReplica(tasks)](LocalSqliteConnection& connection, qint64 savedAtMs) {
                return ReplicaStore::saveDatedTasks(connection, kUpcomingKey, rows, savedAtMs);
            });
        },
        converted<T, QList<ReplicaDatedTask>>(
            [](LocalSqliteConnection& connection) { return ReplicaStore::loadDatedTasks(connection, kUpcomingKey); },
            [](const QList<ReplicaDatedTask>& rows) { return fromReplica(rows); }));
}

void HierarchyRepository::getCalendar(const QDate& startDate, const QDate& endDate, QObject* context,
                                      Completion<TasksByDay> done)
{
    const QString key = calendarKey(startDate, endDate);
    read<TasksByDay>(
        context, std::move(done),
        [api = m_api, startDate, endDate](QObject* owner, auto reply) {
            api->getCalendar(startDate, endDate, owner, std::move(reply));
        },
        [this, key](const TasksByDay& tasks) {
            save([key, rows = toReplica(tasks)](LocalSqliteConnection& connection, qint64 savedAtMs) {
                return ReplicaStore::saveDatedTasks(connection, key, rows, savedAtMs);
            });
        },
        converted<TasksByDay, QList<ReplicaDatedTask>>(
            [key](LocalSqliteConnection& connection) { return ReplicaStore::loadDatedTasks(connection, key); },
            [](const QList<ReplicaDatedTask>& rows) { return groupByDueDay(fromReplica(rows)); }));
}
