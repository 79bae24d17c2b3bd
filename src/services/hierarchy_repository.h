#pragma once

#include "services/api_result.h"
#include "services/calendar_task.h"
#include "services/dashboard_figures.h"
#include "services/hierarchy_item.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Clock;
class DatabaseConnection;
class LocalSqliteConnection;
class ProjectApiService;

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

    HierarchyRepository(ProjectApiService* api, const Clock& clock, QString dataDirectory, QObject* parent = nullptr);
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

signals:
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

    ProjectApiService* m_api;
    const Clock& m_clock;
    QString m_dataDirectory;
    QString m_path;
    std::unique_ptr<DatabaseConnection> m_replica;
};
