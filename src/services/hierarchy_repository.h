#pragma once

#include "core/one_shot_timer.h"
#include "services/api_result.h"
#include "services/calendar_task.h"
#include "services/dashboard_figures.h"
#include "services/hierarchy_item.h"
#include "services/hierarchy_write.h"
#include "services/write_outcome.h"
#include "data/replica/replica_outbox.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ChangeFeed;
class Clock;
class DatabaseConnection;
class LocalSqliteConnection;
class NetworkReachability;
class ProjectApiService;
class ReachabilityMonitor;

// Where the pages read the account's server data. Every read asks the server; what it
// answers also goes to the account's local replica (one SQLite file per account in the data
// folder, readable by its owner only, written on its own thread). When the server cannot be
// reached, the read completes with what the replica holds, marked with when it was received;
// when the replica holds nothing for it, or the server answered with a refusal, the read
// fails as the call did. Completions are dropped when `context` is gone.
class HierarchyRepository : public QObject {
    Q_OBJECT

public:
    template <typename T>
    using Completion = ApiCompletion<T>;

    // `probeTimer` paces the health probes while the server is out of reach; a real timer
    // when none is given. `network`, when given, has a probe sent at once when the system
    // reports the network there.
    HierarchyRepository(ProjectApiService* api, const Clock& clock, QString dataDirectory, QObject* parent = nullptr,
                        std::unique_ptr<OneShotTimer> probeTimer = nullptr, NetworkReachability* network = nullptr);
    ~HierarchyRepository() override;

    // The replica of this account is read and written from now on; an empty address
    // means none (nothing is kept, nothing is read back).
    void openAccount(const QString& email);
    // Deletes the open account's replica file; nothing is kept until the next openAccount.
    void removeAccount();
    // The file of an account's replica (named from a digest of its address).
    static QString fileNameFor(const QString& email);
    // The open account's file; empty when none is open.
    const QString& replicaPath() const { return m_path; }

    // The project list: every project, children counted.
    void getProjects(QObject* context, Completion<QList<HierarchyItem>> done);
    // The home page's first `count` projects.
    void getLeadingProjects(int count, QObject* context, Completion<QList<HierarchyItem>> done);
    // A project, action or sub-action page: the item with its children, or nothing when the
    // server sent none.
    void getItem(HierarchyLevel level, qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done);
    void getDashboardStats(QObject* context, Completion<std::optional<DashboardFigures>> done);
    void getUpcomingTasks(QObject* context, Completion<QList<CalendarTask>> done);
    void getCalendar(const QDate& startDate, const QDate& endDate, QObject* context, Completion<TasksByDay> done);

    // A change (create, edit, delete, complete, reopen). It is applied to the replica and
    // queued in its outbox with a new idempotency key, in one transaction, before anything
    // is sent; the queue goes to the server in order. The completion comes once the server
    // has applied it, or at once with `savedOffline` while the server is out of reach (the
    // change then waits in the outbox), or with the server's message when it refused it.
    // Without a replica the change is sent alone, under its own key.
    void write(const HierarchyWrite& change, QObject* context, Completion<WriteOutcome> done);

    // Whether the server answered the last request (a probe runs while it does not).
    bool online() const;
    // How many changes wait in the outbox.
    int pendingCount() const { return m_pendingCount; }
    void loadPendingChanges(QObject* context, std::function<void(const QList<OutboxEntry>&)> done);
    void loadRefusedChanges(QObject* context, std::function<void(const QList<RefusedChange>&)> done);
    void dismissRefusedChange(qint64 seq);
    // Asks the server now whether it is back.
    void retryNow();
    // The change feed's stream connecting is an answer of the server too: the outbox goes
    // out at once instead of at the next probe.
    void followChangeFeed(ChangeFeed* feed);

signals:
    void onlineChanged();
    // The outbox, or the list of refused changes, changed.
    void outboxChanged();
    // Every queued change has gone to the server: pages load again from it.
    void synchronized();
    // An item created offline now has the server's id (`level` counts from projects, 0).
    void itemRenumbered(int level, qint64 temporaryId, qint64 serverId);
    // A reply has been written to the replica (or could not be: the replica is a copy, and a
    // page never waits for it).
    void replicaWritten();

private:
    // The records of one read as the replica gives them back, already converted.
    template <typename T>
    using ReplicaLoad = std::function<Result<std::optional<std::pair<T, qint64>>>(LocalSqliteConnection&)>;

    void save(std::function<Result<void>(LocalSqliteConnection&, qint64 savedAtMs)> write);
    // One read: `call` asks the server; `keep` has the records of a successful reply saved;
    // a failure that is no answer from the server is completed from the replica with `load`
    // when it holds the records. A reply is kept even when the page is gone by then.
    template <typename T>
    void read(QObject* context, Completion<T> done, std::function<void(QObject*, Completion<T>)> call,
              std::function<void(const T&)> keep, ReplicaLoad<T> load);

    void noteAnswer(bool unreachable);
    void drain();
    void sendEntry(const OutboxEntry& entry);
    void entryDone(const OutboxEntry& entry, const WriteReply& reply);
    void refreshPendingCount();
    void completeWaiting(qint64 seq, const ApiResult<WriteOutcome>& result);
    void completeAllWaitingOffline();

    ProjectApiService* m_api;
    std::unique_ptr<ReachabilityMonitor> m_reachability;
    // The pages waiting for their change, by outbox entry.
    QHash<qint64, Completion<WriteOutcome>> m_waiting;
    bool m_draining = false;
    bool m_sentSome = false;
    int m_pendingCount = 0;
    const Clock& m_clock;
    QString m_dataDirectory;
    QString m_path;
    std::unique_ptr<DatabaseConnection> m_replica;
};
