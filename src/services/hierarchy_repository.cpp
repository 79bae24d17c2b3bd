/*
 * Serves reads and writes of the hierarchy from the server, backed by an SQLite replica for each
 * account. A read asks the server first, saves the answer, and turns to the saved copy only when
 * the server is unreachable. A write is recorded in an outbox, from which drain() sends one entry
 * at a time; entryDone() settles the reply and starts the next. Both paths report to the
 * reachability monitor, whose return to online starts another drain. Until openAccount() has
 * opened a replica, reads have no fallback and writes go straight to the server.
 */
#include "services/hierarchy_repository.h"

#include "core/guarded_callback.h"
#include "data/database/database_connection.h"
#include "data/database/local_sqlite_connection.h"
#include "data/replica/replica_schema.h"
#include "data/replica/replica_store.h"
#include "platform/clock.h"
#include "core/system_one_shot_timer.h"
#include "services/change_feed.h"
#include "services/project_api_service.h"
#include "services/reachability_monitor.h"
#include "services/replica_records_conversion.h"

#include <QUuid>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace ReplicaRecordsConversion;

namespace {

constexpr int kBusyTimeoutMs = 2000;
const QString kUpcomingKey = QStringLiteral("upcoming");
// The upcoming tasks are the open ones due from today to 30 days on, as the server lists them.
constexpr int kUpcomingDays = 30;

// The range is part of the key, so two ranges are saved apart: March 2025 gives
// "calendar:2025-03-01:2025-03-31".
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
    // Keeps three outcomes apart: a failed load, nothing saved yet (an empty optional), and
    // converted rows paired with the time they were saved. `convert` runs inside the job, so it
    // must not touch members of the repository.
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
                                         QObject* parent, std::unique_ptr<OneShotTimer> probeTimer,
                                         NetworkReachability* network)
    : QObject(parent), m_api(api), m_clock(clock), m_dataDirectory(std::move(dataDirectory))
{
    if (!probeTimer)
        probeTimer = std::make_unique<SystemOneShotTimer>();
    m_reachability = std::make_unique<ReachabilityMonitor>(
        [api](QObject* context, std::function<void(bool)> done) { api->checkHealth(context, std::move(done)); },
        std::move(probeTimer), network);
    // Coming back online is what resumes a drain that an unreachable server stopped; entryDone()
    // sets up no retry of its own.
    connect(m_reachability.get(), &ReachabilityMonitor::onlineChanged, this, [this](bool online) {
        emit onlineChanged();
        if (online)
            drain();
    });
}

HierarchyRepository::~HierarchyRepository() = default;

// Trimming and lower-casing come before the hash, so spellings that differ only in case or outer
// spaces lead to the same file. The name keeps 32 hex digits, the first 128 bits of the digest.
QString HierarchyRepository::fileNameFor(const QString& email)
{
    // The address itself stays out of the file name: the folder may be listed by others.
    const QByteArray digest =
        QCryptographicHash::hash(email.trimmed().toLower().toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("plenora_replica_%1.db").arg(QString::fromLatin1(digest));
}

void HierarchyRepository::openAccount(const QString& email)
{
    // Without an address or a folder there is no replica, and the methods below that need one test
    // m_replica for that state.
    if (email.trimmed().isEmpty() || m_dataDirectory.isEmpty()) {
        m_replica.reset();
        m_path.clear();
        return;
    }
    const QString path = QDir(m_dataDirectory).filePath(fileNameFor(email));
    // Opening the current account again keeps its connection and queued jobs. removeAccount()
    // clears m_path, so after a removal even the same address gets a new connection.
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
    // The outbox may still hold entries from an earlier run; they are counted for display and,
    // when online, sent from here on.
    refreshPendingCount();
    drain();
}

void HierarchyRepository::removeAccount()
{
    if (!m_replica)
        return;
    // Queued behind the writes already issued, so none of them brings the file back. The
    // closed connection stays until the next account: later jobs find it closed.
    m_replica->closeAndRemoveFile(this, {});
    m_path.clear();
    completeAllWaitingOffline();
    m_pendingCount = 0;
    emit outboxChanged();
}

void HierarchyRepository::save(std::function<Result<void>(LocalSqliteConnection&, qint64)> write)
{
    if (!m_replica)
        return;
    // Taken before the job is queued, so the stamp is the time of the server's answer and not the
    // moment the database thread gets to it.
    const qint64 savedAtMs = m_clock.nowMs();
    m_replica->run<void>(
        this, [write = std::move(write), savedAtMs](LocalSqliteConnection& connection) { return write(connection, savedAtMs); },
        [this](Result<void>) { emit replicaWritten(); });
}

// The pattern shared by the reads: `call` asks the server, `keep` queues the saving of its answer,
// and `load` fetches the saved copy. An error that the server itself returned goes to the caller
// as it is, so an old copy never hides it; only an unreachable server leads to the replica.
template <typename T>
void HierarchyRepository::read(QObject* context, Completion<T> done, std::function<void(QObject*, Completion<T>)> call,
                               std::function<void(const T&)> keep, ReplicaLoad<T> load)
{
    // The request is tied to the repository and only the completion to `context`, so an answer
    // that arrives after the page has closed is still saved and still counts for reachability.
    Completion<T> finish = guardedBy(context, std::move(done));
    call(this, [this, finish = std::move(finish), keep = std::move(keep),
                load = std::move(load)](const ApiResult<T>& result) mutable {
        noteAnswer(result.isUnreachable());
        if (result) {
            keep(result.value());
            finish(result);
            return;
        }
        if (!result.isUnreachable() || !m_replica) {
            finish(result);
            return;
        }
        // `load` and `finish` are moved out of the closure, which is why it is mutable; it is
        // meant to run once.
        m_replica->run<std::optional<std::pair<T, qint64>>>(
            this, std::move(load),
            [result, finish = std::move(finish)](Result<std::optional<std::pair<T, qint64>>> loaded) {
                // With no copy, or one that cannot be read, the caller gets the original
                // "unreachable" result and not a database error.
                if (!loaded || !loaded.value()) {
                    finish(result);
                    return;
                }
                // The save time travels with the value, so the receiver can tell a saved copy from
                // a fresh answer and show its age.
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
    // `count` goes to both the server call and the replica load, so a read asks for the same
    // number of projects online and offline.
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
    // The three getters share one signature, so a member pointer chosen here lets a single read()
    // serve the levels.
    const Call call = level == HierarchyLevel::Project  ? &ProjectApiService::getProject
                      : level == HierarchyLevel::Action ? &ProjectApiService::getAction
                                                        : &ProjectApiService::getSubAction;
    read<T>(
        context, std::move(done),
        [api = m_api, call, id](QObject* owner, auto reply) { (api->*call)(id, owner, std::move(reply)); },
        [this](const T& item) {
            // A reply without an item reaches the caller but is not saved, so it does not replace
            // an earlier copy of the page.
            if (!item)
                return;
            // The conversion runs before the job is queued; the job then owns its rows and needs
            // nothing from the reply, which may be gone by the time it runs.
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
            // As in getItem(), a reply without figures leaves the saved ones alone.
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
            [today = m_clock.today()](LocalSqliteConnection& connection) {
                return ReplicaStore::loadDatedTasks(connection, kUpcomingKey, {today, today.addDays(kUpcomingDays), true});
            },
            [](const QList<ReplicaDatedTask>& rows) { return fromReplica(rows); }));
}

void HierarchyRepository::getCalendar(const QDate& startDate, const QDate& endDate, QObject* context,
                                      Completion<TasksByDay> done)
{
    const QString key = calendarKey(startDate, endDate);
    // The replica stores the tasks as flat rows, so the grouping by day that the server sends is
    // rebuilt by groupByDueDay() after a load.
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
            [key, range = DatedRange{startDate, endDate}](LocalSqliteConnection& connection) {
                return ReplicaStore::loadDatedTasks(connection, key, range);
            },
            [](const QList<ReplicaDatedTask>& rows) { return groupByDueDay(fromReplica(rows)); }));
}

bool HierarchyRepository::online() const
{
    return m_reachability->online();
}

void HierarchyRepository::retryNow()
{
    m_reachability->probeNow();
}

void HierarchyRepository::followChangeFeed(ChangeFeed* feed)
{
    if (!feed)
        return;
    // Only a feed that connects is taken as evidence. Its loss is not reported, so a dropped
    // stream alone does not put the repository offline.
    connect(feed, &ChangeFeed::connectionChanged, this, [this, feed] {
        if (feed->online())
            m_reachability->reportAnswered();
    });
}

// A refusal or any other error from the server still proves that it can be reached, so it counts
// as an answer.
void HierarchyRepository::noteAnswer(bool unreachable)
{
    if (unreachable)
        m_reachability->reportUnreachable();
    else
        m_reachability->reportAnswered();
}

// With a replica, the change is recorded before anything is sent, and `done` runs either right
// after that (offline) or when the entry has been settled (online). Without one, the change is
// sent directly and nothing is kept for a later attempt.
void HierarchyRepository::write(const HierarchyWrite& change, QObject* context, Completion<WriteOutcome> done)
{
    Completion<WriteOutcome> finish = guardedBy(context, std::move(done));
    const ReplicaEdit& edit = change.edit;
    OutboxEntry entry;
    // One key is made for each change and stored with its entry, so every attempt carries the same
    // one. That lets the server recognise a write it has already carried out when its first answer
    // was lost.
    entry.idempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.kind = edit.kind;
    entry.level = edit.level;
    // A creation is addressed through its parent, since the new item has no id on the server yet;
    // other kinds name the item itself.
    entry.targetId = edit.kind == ReplicaEdit::Kind::Create ? edit.parentId : edit.id;
    entry.body = change.body;
    entry.label = change.label;
    if (!m_replica) {
        const std::optional<HierarchyLevel> created =
            edit.kind == ReplicaEdit::Kind::Create ? std::optional<HierarchyLevel>(HierarchyLevel(edit.level)) : std::nullopt;
        m_api->sendWrite(HierarchyWrite::method(edit.kind), HierarchyWrite::path(edit.kind, edit.level, entry.targetId),
                         entry.body, entry.idempotencyKey, created, this,
                         [this, finish = std::move(finish)](const WriteReply& reply) {
                             noteAnswer(reply.outcome == WriteReply::Outcome::Unreachable);
                             // With no outbox to keep the change, every outcome but Applied is an
                             // error for the caller; the flag in Error tells an unreachable server
                             // from the rest.
                             if (reply.outcome == WriteReply::Outcome::Applied)
                                 finish(WriteOutcome{});
                             else
                                 finish(ApiResult<WriteOutcome>(Error{reply.message, reply.outcome == WriteReply::Outcome::Unreachable}));
                         });
        return;
    }
    const qint64 nowMs = m_clock.nowMs();
    m_replica->run<OutboxEntry>(
        this,
        [edit, entry, nowMs](LocalSqliteConnection& connection) {
            return ReplicaOutbox::record(connection, edit, entry, nowMs);
        },
        [this, finish = std::move(finish)](Result<OutboxEntry> recorded) {
            if (!recorded) {
                finish(ApiResult<WriteOutcome>(Error{recorded.error()}));
                return;
            }
            // Kept in step by hand: one more here, one less in entryDone(). The stored figure is
            // read only when an account opens.
            ++m_pendingCount;
            emit outboxChanged();
            emit replicaWritten();
            // Offline, the recorded change is already the outcome: `true` tells the caller that it
            // is kept and will be sent later.
            if (!online()) {
                finish(WriteOutcome{true});
                return;
            }
            // Registered under the entry's seq before drain(), so that entryDone() can find it. If
            // a drain is already under way, the call below returns at once and the entry is
            // reached in its turn.
            m_waiting.insert(recorded.value().seq, finish);
            drain();
        });
}

// Sends the outbox strictly one entry at a time. The order matters: a change to an item created
// offline can only go out once the creation has been answered and the server's id is known.
void HierarchyRepository::drain()
{
    if (m_draining || !m_replica || !online())
        return;
    // Set before the job is queued, so that calls made while it runs return above and do not send
    // the same entry twice.
    m_draining = true;
    m_replica->run<QList<OutboxEntry>>(
        this, [](LocalSqliteConnection& connection) { return ReplicaOutbox::pending(connection, 1); },
        [this](Result<QList<OutboxEntry>> loaded) {
            // An empty outbox, or one that cannot be read, ends the round. synchronized() follows
            // only if an entry was settled since it was last emitted; a refused entry counts too.
            if (!loaded || loaded.value().isEmpty()) {
                m_draining = false;
                if (std::exchange(m_sentSome, false))
                    emit synchronized();
                return;
            }
            sendEntry(loaded.value().first());
        });
}

void HierarchyRepository::sendEntry(const OutboxEntry& entry)
{
    const bool createsProject = entry.kind == ReplicaEdit::Kind::Create && entry.level == 0;
    // A negative id belongs to an item made offline. An action created under project -3 that still
    // carries -3 here cannot be sent, whereas a new project has no parent to check.
    if (entry.targetId < 0 && !createsProject) {
        // What it changes was created offline and that creation was refused: the server has
        // no such item.
        entryDone(entry, {WriteReply::Outcome::Refused,
                          QStringLiteral("L'élément parent n'a pas pu être créé sur le serveur."), {}});
        return;
    }
    const std::optional<HierarchyLevel> created =
        entry.kind == ReplicaEdit::Kind::Create ? std::optional<HierarchyLevel>(HierarchyLevel(entry.level)) : std::nullopt;
    m_api->sendWrite(HierarchyWrite::method(entry.kind), HierarchyWrite::path(entry.kind, entry.level, entry.targetId),
                     entry.body, entry.idempotencyKey, created, this,
                     [this, entry](const WriteReply& reply) { entryDone(entry, reply); });
}

// Applied and Refused are final: the entry is settled and the next one is sent. Unsure,
// Unreachable and SessionEnded leave it in the outbox and stop the round, so the order of changes
// is kept for the next drain().
void HierarchyRepository::entryDone(const OutboxEntry& entry, const WriteReply& reply)
{
    using Outcome = WriteReply::Outcome;
    const qint64 seq = entry.seq;
    switch (reply.outcome) {
    case Outcome::Applied:
    case Outcome::Refused: {
        m_reachability->reportAnswered();
        const bool applied = reply.outcome == Outcome::Applied;
        // Looked up here because m_waiting is used on this thread only. The outbox thereby learns
        // whether a page will hear of a refusal directly.
        const bool pageWaits = m_waiting.contains(seq);
        const qint64 nowMs = m_clock.nowMs();
        m_replica->run<void>(
            this,
            [seq, applied, pageWaits, reply, nowMs](LocalSqliteConnection& connection) {
                return applied ? ReplicaOutbox::sent(connection, seq, reply.createdId)
                               : ReplicaOutbox::refused(connection, seq, reply.message, !pageWaits, nowMs);
            },
            [this, seq, applied, reply, entry](Result<void>) {
                // Emitted before the completion and the next send, so that holders of the local id
                // can switch first, for example from -3 to 120.
                if (applied && entry.createdId && reply.createdId)
                    emit itemRenumbered(entry.level, *entry.createdId, *reply.createdId);
                // The floor covers a count that was reset while the entry was under way, as
                // removeAccount() does.
                m_pendingCount = std::max(0, m_pendingCount - 1);
                m_sentSome = true;
                emit outboxChanged();
                if (applied)
                    completeWaiting(seq, WriteOutcome{});
                else
                    completeWaiting(seq, ApiResult<WriteOutcome>(Error{reply.message}));
                // Cleared only after the outbox job has run; any earlier, drain() could load this
                // same entry and send it again.
                m_draining = false;
                drain();
            });
        return;
    }
    // An Unsure write may have been carried out, so it is treated like one that never arrived and
    // repeated under the same key, not reported as failed.
    case Outcome::Unsure:
    case Outcome::Unreachable:
        // Kept, under its key, for the next attempt.
        m_draining = false;
        m_reachability->reportUnreachable();
        // All waiting pages are released, not just this entry's, because the entries behind it
        // cannot go out before it does.
        completeAllWaitingOffline();
        return;
    // The entry stays in the outbox, so the pending count is unchanged, and the reachability state
    // is left alone.
    case Outcome::SessionEnded:
        m_draining = false;
        completeWaiting(seq, ApiResult<WriteOutcome>(Error{reply.message}));
        return;
    }
}

void HierarchyRepository::completeWaiting(qint64 seq, const ApiResult<WriteOutcome>& result)
{
    // take() removes the completion as it returns it, so it runs once. An entry from an earlier
    // run, or one whose page was already answered as offline, yields an empty function and is
    // skipped.
    if (Completion<WriteOutcome> done = m_waiting.take(seq))
        done(result);
}

void HierarchyRepository::completeAllWaitingOffline()
{
    // The map is emptied before the callbacks run, so a completion that calls write() again cannot
    // change the map being walked.
    const QHash<qint64, Completion<WriteOutcome>> waiting = std::exchange(m_waiting, {});
    for (const Completion<WriteOutcome>& done : waiting)
        done(WriteOutcome{true});
}

void HierarchyRepository::refreshPendingCount()
{
    if (!m_replica)
        return;
    m_replica->run<qint64>(
        this, [](LocalSqliteConnection& connection) { return ReplicaOutbox::pendingCount(connection); },
        [this](Result<qint64> count) {
            // A failed count keeps the figure already shown.
            if (count && count.value() != m_pendingCount) {
                m_pendingCount = int(count.value());
                emit outboxChanged();
            }
        });
}

void HierarchyRepository::loadPendingChanges(QObject* context, std::function<void(const QList<OutboxEntry>&)> done)
{
    // Without a replica the empty list is delivered inside this call; otherwise `done` runs once
    // the job has finished. A failed load also reads as an empty list.
    if (!m_replica) {
        done({});
        return;
    }
    // Asks for up to 10,000 entries for display, where drain() asks for one.
    m_replica->run<QList<OutboxEntry>>(
        context, [](LocalSqliteConnection& connection) { return ReplicaOutbox::pending(connection, 10'000); },
        [done = std::move(done)](Result<QList<OutboxEntry>> loaded) { done(loaded ? loaded.value() : QList<OutboxEntry>()); });
}

void HierarchyRepository::loadRefusedChanges(QObject* context, std::function<void(const QList<RefusedChange>&)> done)
{
    if (!m_replica) {
        done({});
        return;
    }
    m_replica->run<QList<RefusedChange>>(
        context, [](LocalSqliteConnection& connection) { return ReplicaOutbox::refusedChanges(connection); },
        [done = std::move(done)](Result<QList<RefusedChange>> loaded) {
            done(loaded ? loaded.value() : QList<RefusedChange>());
        });
}

void HierarchyRepository::dismissRefusedChange(qint64 seq)
{
    if (!m_replica)
        return;
    // The pending count needs no change, since entryDone() took the entry off when it was refused;
    // the signal lets views reload their list.
    m_replica->run<void>(
        this, [seq](LocalSqliteConnection& connection) { return ReplicaOutbox::dismissRefused(connection, seq); },
        [this](Result<void>) { emit outboxChanged(); });
}
