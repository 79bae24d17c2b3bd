#pragma once

#include "server_clock.h"
#include "sqlite_connection_pool.h"
#include "store.h"

#include <string>

namespace plenora::server {

// The Store in one SQLite file in WAL mode, created with its schema on first use.
class SqliteStore : public Store {
public:
    // Opens (or creates) the file and brings its schema up to date; throws SqliteError
    // when that fails. poolSize connections serve the requests running at one time.
    SqliteStore(const std::string& path, const ServerClock& clock, int poolSize);

    std::optional<User> createUser(const NewUser& user) override;
    std::optional<UserCredentials> credentialsByEmail(const std::string& email) override;
    void addAccessToken(std::int64_t userId, const std::string& tokenHash) override;
    std::optional<User> userByAccessToken(const std::string& tokenHash) override;

    std::vector<ProjectRecord> projects(std::int64_t userId) override;
    std::optional<ProjectRecord> project(std::int64_t userId, std::int64_t projectId) override;
    ProjectRecord createProject(std::int64_t userId, const ProjectFields& fields) override;
    std::optional<ProjectRecord> updateProject(std::int64_t userId, std::int64_t projectId,
                                               const ProjectFields& fields) override;
    bool deleteProject(std::int64_t userId, std::int64_t projectId) override;

    std::optional<ActionRecord> action(std::int64_t userId, std::int64_t actionId) override;
    std::optional<ActionRecord> createAction(std::int64_t userId, std::int64_t projectId,
                                             const ItemFields& fields) override;
    std::optional<ActionRecord> updateAction(std::int64_t userId, std::int64_t actionId,
                                             const ItemFields& fields) override;
    bool deleteAction(std::int64_t userId, std::int64_t actionId) override;
    std::optional<ActionRecord> setActionCompleted(std::int64_t userId, std::int64_t actionId,
                                                   bool completed) override;

    std::optional<SubActionRecord> subAction(std::int64_t userId, std::int64_t subActionId) override;
    std::optional<SubActionRecord> createSubAction(std::int64_t userId, std::int64_t actionId,
                                                   const ItemFields& fields) override;
    std::optional<SubActionRecord> updateSubAction(std::int64_t userId, std::int64_t subActionId,
                                                   const ItemFields& fields) override;
    bool deleteSubAction(std::int64_t userId, std::int64_t subActionId) override;
    std::optional<SubActionRecord> setSubActionCompleted(std::int64_t userId, std::int64_t subActionId,
                                                         bool completed) override;

    std::optional<TaskRecord> task(std::int64_t userId, std::int64_t taskId) override;
    std::optional<TaskRecord> createTask(std::int64_t userId, std::int64_t subActionId,
                                         const ItemFields& fields) override;
    std::optional<TaskRecord> updateTask(std::int64_t userId, std::int64_t taskId,
                                         const ItemFields& fields) override;
    bool deleteTask(std::int64_t userId, std::int64_t taskId) override;
    std::optional<TaskRecord> setTaskCompleted(std::int64_t userId, std::int64_t taskId, bool completed) override;

    DashboardCounts dashboardCounts(std::int64_t userId, CalendarDate today) override;
    DueTasks dueTasks(std::int64_t userId, CalendarDate today, CalendarDate lastUpcomingDay) override;
    std::vector<TaskInContext> tasksDueBetween(std::int64_t userId, CalendarDate first, CalendarDate last) override;

private:
    // Runs `statement`, a DELETE of one row by id (?1) and owner (?2), in its own write
    // transaction; false when no such row is the owner's.
    bool deleteOwned(const char* statement, std::int64_t id, std::int64_t userId);

    const ServerClock& m_clock;
    SqliteConnectionPool m_pool;
};

} // namespace plenora::server
