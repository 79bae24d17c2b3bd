#include "sqlite_store.h"

#include "schema_migrations.h"

#include <unordered_map>

namespace plenora::server {

namespace {

// Column lists shared by the queries and the row readers below; kept as literals so that
// each statement is one constant text, prepared once per connection.
#define PROJECT_COLUMNS                                                                                \
    "p.id, p.name, p.description, p.type, p.color, p.estimated_end_date, p.action_count, "             \
    "p.done_action_count, p.done_sub_action_count, p.task_count, p.done_task_count, p.created_at, "    \
    "p.updated_at"
#define ACTION_COLUMNS                                                                                 \
    "a.id, a.project_id, a.name, a.description, a.color, a.completed, a.sub_action_count, "            \
    "a.done_sub_action_count, a.task_count, a.done_task_count, a.created_at, a.updated_at"
#define SUB_ACTION_COLUMNS                                                                             \
    "s.id, s.action_id, s.name, s.description, s.color, s.completed, s.task_count, s.done_task_count, " \
    "s.created_at, s.updated_at"
#define TASK_COLUMNS                                                                                   \
    "t.id, t.sub_action_id, t.name, t.description, t.color, t.due_date, t.completed, t.created_at, "   \
    "t.updated_at"
// The changes every level's UPDATE shares, bound by bindSharedChanges.
#define SHARED_CHANGES                                                                                 \
    "name = CASE WHEN ?3 THEN ?4 ELSE name END, "                                                      \
    "description = CASE WHEN ?5 THEN ?6 ELSE description END, color = CASE WHEN ?7 THEN ?8 ELSE color END"
#define TASK_CONTEXT_QUERY                                                                             \
    "SELECT " TASK_COLUMNS ", s.id, s.name, s.color, a.id, a.name, a.color, p.id, p.name, p.color "    \
    "FROM tasks t JOIN sub_actions s ON s.id = t.sub_action_id JOIN actions a ON a.id = t.action_id "  \
    "JOIN projects p ON p.id = t.project_id "

constexpr const char* defaultProjectColor = "#3B82F6";
constexpr const char* defaultProjectType = "general";

using Use = SqliteStatement::Use;

ProjectRecord readProject(const Use& row)
{
    ProjectRecord project;
    project.id = row.integer(0);
    project.name = row.text(1);
    project.description = row.optionalText(2);
    project.type = row.text(3);
    project.color = row.text(4);
    project.estimatedEndDate = row.optionalText(5);
    project.actionCount = row.integer(6);
    project.doneActionCount = row.integer(7);
    project.doneSubActionCount = row.integer(8);
    project.taskCount = row.integer(9);
    project.doneTaskCount = row.integer(10);
    project.createdAt = row.text(11);
    project.updatedAt = row.text(12);
    return project;
}

ActionRecord readAction(const Use& row)
{
    ActionRecord action;
    action.id = row.integer(0);
    action.projectId = row.integer(1);
    action.name = row.text(2);
    action.description = row.optionalText(3);
    action.color = row.text(4);
    action.completed = row.boolean(5);
    action.subActionCount = row.integer(6);
    action.doneSubActionCount = row.integer(7);
    action.taskCount = row.integer(8);
    action.doneTaskCount = row.integer(9);
    action.createdAt = row.text(10);
    action.updatedAt = row.text(11);
    return action;
}

SubActionRecord readSubAction(const Use& row)
{
    SubActionRecord subAction;
    subAction.id = row.integer(0);
    subAction.actionId = row.integer(1);
    subAction.name = row.text(2);
    subAction.description = row.optionalText(3);
    subAction.color = row.text(4);
    subAction.completed = row.boolean(5);
    subAction.taskCount = row.integer(6);
    subAction.doneTaskCount = row.integer(7);
    subAction.createdAt = row.text(8);
    subAction.updatedAt = row.text(9);
    return subAction;
}

TaskRecord readTask(const Use& row)
{
    TaskRecord task;
    task.id = row.integer(0);
    task.subActionId = row.integer(1);
    task.name = row.text(2);
    task.description = row.optionalText(3);
    task.color = row.text(4);
    task.dueDate = row.optionalText(5);
    task.completed = row.boolean(6);
    task.createdAt = row.text(7);
    task.updatedAt = row.text(8);
    return task;
}

ItemLabel readLabel(const Use& row, int firstColumn)
{
    return ItemLabel{row.integer(firstColumn), row.text(firstColumn + 1), row.text(firstColumn + 2)};
}

std::vector<TaskInContext> readTasksInContext(Use& query)
{
    std::vector<TaskInContext> tasks;
    while (query.step())
        tasks.push_back(
            TaskInContext{readTask(query), readLabel(query, 9), readLabel(query, 12), readLabel(query, 15)});
    return tasks;
}

// Binds the two parameters of "CASE WHEN ?flag THEN ?value ELSE column END": whether the
// column changes, and its new value. An empty text clears a column that may be empty.
void bindChange(Use& statement, int flagIndex, const std::optional<std::string>& change, bool clearable)
{
    statement.bind(flagIndex, std::int64_t{change.has_value()});
    if (change && clearable && change->empty())
        statement.bindNull(flagIndex + 1);
    else
        statement.bind(flagIndex + 1, change);
}

// Binds an UPDATE's item (?1) and owner (?2) and the SHARED_CHANGES of `fields`: name,
// description (emptied by "") and colour.
template <typename Fields>
void bindSharedChanges(Use& update, std::int64_t id, std::int64_t userId, const Fields& fields)
{
    update.bind(1, id).bind(2, userId);
    bindChange(update, 3, fields.name, false);
    bindChange(update, 5, fields.description, true);
    bindChange(update, 7, fields.color, false);
}

std::optional<std::string> valueOrNull(const std::optional<std::string>& value)
{
    return value && !value->empty() ? value : std::nullopt;
}

// --- reads shared by the read calls and by the write calls that answer with the item ---

// The one row of `query` (its ?1 the item's id, its ?2 the owner), read by `read`; none when
// the item does not exist or belongs to someone else.
template <typename Read>
auto loadOwned(SqliteConnection& db, const char* query, std::int64_t id, std::int64_t userId, Read read)
    -> std::optional<decltype(read(std::declval<Use&>()))>
{
    auto statement = db.statement(query);
    statement.bind(1, id).bind(2, userId);
    if (!statement.step())
        return std::nullopt;
    return read(statement);
}

// Appends every row of `query` to the child list (`children`) of its parent: the element of
// `parents` whose id, found in column `parentColumn`, `index` maps to its position.
template <typename Parent, typename Child>
void attachChildren(Use& query, const std::unordered_map<std::int64_t, std::size_t>& index,
                    std::vector<Parent>& parents, int parentColumn, std::vector<Child> Parent::*children,
                    Child (*read)(const Use&))
{
    while (query.step()) {
        const auto found = index.find(query.integer(parentColumn));
        if (found != index.end())
            (parents[found->second].*children).push_back(read(query));
    }
}

std::optional<ProjectRecord> loadProject(SqliteConnection& db, std::int64_t userId, std::int64_t projectId)
{
    return loadOwned(db, "SELECT " PROJECT_COLUMNS " FROM projects p WHERE p.id = ?1 AND p.user_id = ?2", projectId,
                     userId, readProject);
}

std::optional<ProjectRecord> loadProjectTree(SqliteConnection& db, std::int64_t userId, std::int64_t projectId)
{
    auto project = loadProject(db, userId, projectId);
    if (!project)
        return std::nullopt;
    std::unordered_map<std::int64_t, std::size_t> actionIndex;
    {
        auto actions = db.statement("SELECT " ACTION_COLUMNS " FROM actions a WHERE a.project_id = ?1 ORDER BY a.id");
        actions.bind(1, projectId);
        while (actions.step()) {
            actionIndex.emplace(actions.integer(0), project->actions.size());
            project->actions.push_back(readAction(actions));
        }
    }
    auto subActions = db.statement("SELECT " SUB_ACTION_COLUMNS
                                   " FROM sub_actions s WHERE s.project_id = ?1 ORDER BY s.action_id, s.id");
    subActions.bind(1, projectId);
    attachChildren(subActions, actionIndex, project->actions, 1, &ActionRecord::subActions, readSubAction);
    return project;
}

std::optional<ActionRecord> loadAction(SqliteConnection& db, std::int64_t userId, std::int64_t actionId)
{
    return loadOwned(db, "SELECT " ACTION_COLUMNS " FROM actions a WHERE a.id = ?1 AND a.user_id = ?2", actionId,
                     userId, readAction);
}

std::optional<ActionRecord> loadActionTree(SqliteConnection& db, std::int64_t userId, std::int64_t actionId)
{
    auto action = loadAction(db, userId, actionId);
    if (!action)
        return std::nullopt;
    std::unordered_map<std::int64_t, std::size_t> subActionIndex;
    {
        auto subActions =
            db.statement("SELECT " SUB_ACTION_COLUMNS " FROM sub_actions s WHERE s.action_id = ?1 ORDER BY s.id");
        subActions.bind(1, actionId);
        while (subActions.step()) {
            subActionIndex.emplace(subActions.integer(0), action->subActions.size());
            action->subActions.push_back(readSubAction(subActions));
        }
    }
    auto tasks = db.statement("SELECT " TASK_COLUMNS
                              " FROM tasks t WHERE t.action_id = ?1 ORDER BY t.sub_action_id, t.id");
    tasks.bind(1, actionId);
    attachChildren(tasks, subActionIndex, action->subActions, 1, &SubActionRecord::tasks, readTask);
    return action;
}

std::optional<SubActionRecord> loadSubAction(SqliteConnection& db, std::int64_t userId, std::int64_t subActionId)
{
    return loadOwned(db, "SELECT " SUB_ACTION_COLUMNS " FROM sub_actions s WHERE s.id = ?1 AND s.user_id = ?2",
                     subActionId, userId, readSubAction);
}

std::optional<SubActionRecord> loadSubActionTree(SqliteConnection& db, std::int64_t userId,
                                                 std::int64_t subActionId)
{
    auto subAction = loadSubAction(db, userId, subActionId);
    if (!subAction)
        return std::nullopt;
    auto tasks = db.statement("SELECT " TASK_COLUMNS " FROM tasks t WHERE t.sub_action_id = ?1 ORDER BY t.id");
    tasks.bind(1, subActionId);
    while (tasks.step())
        subAction->tasks.push_back(readTask(tasks));
    return subAction;
}

std::optional<TaskRecord> loadTask(SqliteConnection& db, std::int64_t userId, std::int64_t taskId)
{
    return loadOwned(db, "SELECT " TASK_COLUMNS " FROM tasks t WHERE t.id = ?1 AND t.user_id = ?2", taskId, userId,
                     readTask);
}

// --- completion rules: a completed item never has an item beneath it that is not ---

void reopenAction(SqliteConnection& db, std::int64_t actionId, const std::string& now)
{
    db.statement("UPDATE actions SET completed = 0, updated_at = ?2 WHERE id = ?1 AND completed = 1")
        .bind(1, actionId)
        .bind(2, now)
        .run();
}

void reopenSubAction(SqliteConnection& db, std::int64_t subActionId, const std::string& now)
{
    db.statement("UPDATE sub_actions SET completed = 0, updated_at = ?2 WHERE id = ?1 AND completed = 1")
        .bind(1, subActionId)
        .bind(2, now)
        .run();
}

} // namespace

SqliteStore::SqliteStore(const std::string& path, const ServerClock& clock, int poolSize)
    : m_clock(clock), m_pool(path, poolSize)
{
    auto db = m_pool.acquire();
    SchemaMigrations::apply(*db);
}

bool SqliteStore::deleteOwned(const char* statement, std::int64_t id, std::int64_t userId)
{
    SqliteConnectionPool::Writer db(m_pool);
    db->statement(statement).bind(1, id).bind(2, userId).run();
    const bool deleted = db->changes() > 0;
    db.commit();
    return deleted;
}

// --- accounts ---

std::optional<User> SqliteStore::createUser(const NewUser& user)
{
    SqliteConnectionPool::Writer db(m_pool);
    db->statement("INSERT INTO users (name, email, password_hash, created_at) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT (email) DO NOTHING")
        .bind(1, user.name)
        .bind(2, user.email)
        .bind(3, user.passwordHash)
        .bind(4, m_clock.timestamp())
        .run();
    if (db->changes() == 0)
        return std::nullopt;
    const User created{db->lastInsertId(), user.name, user.email};
    db.commit();
    return created;
}

std::optional<UserCredentials> SqliteStore::credentialsByEmail(const std::string& email)
{
    auto db = m_pool.acquire();
    auto query = db->statement("SELECT id, name, email, password_hash FROM users WHERE email = ?1");
    query.bind(1, email);
    if (!query.step())
        return std::nullopt;
    return UserCredentials{User{query.integer(0), query.text(1), query.text(2)}, query.text(3)};
}

void SqliteStore::addAccessToken(std::int64_t userId, const std::string& tokenHash)
{
    SqliteConnectionPool::Writer db(m_pool);
    db->statement("INSERT INTO access_tokens (token_hash, user_id, created_at) VALUES (?1, ?2, ?3)")
        .bindBlob(1, tokenHash)
        .bind(2, userId)
        .bind(3, m_clock.timestamp())
        .run();
    db.commit();
}

std::optional<User> SqliteStore::userByAccessToken(const std::string& tokenHash)
{
    auto db = m_pool.acquire();
    auto query = db->statement("SELECT u.id, u.name, u.email, u.data_revision FROM access_tokens t "
                               "JOIN users u ON u.id = t.user_id WHERE t.token_hash = ?1");
    query.bindBlob(1, tokenHash);
    if (!query.step())
        return std::nullopt;
    return User{query.integer(0), query.text(1), query.text(2), query.integer(3)};
}

// --- projects ---

std::vector<ProjectRecord> SqliteStore::projects(std::int64_t userId)
{
    auto db = m_pool.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    std::vector<ProjectRecord> projects;
    std::unordered_map<std::int64_t, std::size_t> projectIndex;
    {
        auto query = db->statement("SELECT " PROJECT_COLUMNS
                                   " FROM projects p WHERE p.user_id = ?1 ORDER BY p.created_at DESC, p.id DESC");
        query.bind(1, userId);
        while (query.step()) {
            projectIndex.emplace(query.integer(0), projects.size());
            projects.push_back(readProject(query));
        }
    }
    auto actions =
        db->statement("SELECT " ACTION_COLUMNS " FROM actions a WHERE a.user_id = ?1 ORDER BY a.project_id, a.id");
    actions.bind(1, userId);
    attachChildren(actions, projectIndex, projects, 1, &ProjectRecord::actions, readAction);
    return projects;
}

std::optional<ProjectRecord> SqliteStore::project(std::int64_t userId, std::int64_t projectId)
{
    auto db = m_pool.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    return loadProjectTree(*db, userId, projectId);
}

ProjectRecord SqliteStore::createProject(std::int64_t userId, const ProjectFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    const std::string now = m_clock.timestamp();
    db->statement("INSERT INTO projects (user_id, name, description, type, color, estimated_end_date, created_at, "
                  "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)")
        .bind(1, userId)
        .bind(2, fields.name.value_or(std::string()))
        .bind(3, valueOrNull(fields.description))
        .bind(4, fields.type.value_or(defaultProjectType))
        .bind(5, fields.color.value_or(defaultProjectColor))
        .bind(6, valueOrNull(fields.estimatedEndDate))
        .bind(7, now)
        .run();
    auto created = loadProjectTree(*db, userId, db->lastInsertId());
    db.commit();
    return std::move(*created);
}

std::optional<ProjectRecord> SqliteStore::updateProject(std::int64_t userId, std::int64_t projectId,
                                                        const ProjectFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    auto update = db->statement("UPDATE projects SET " SHARED_CHANGES
                                ", type = CASE WHEN ?9 THEN ?10 ELSE type END, "
                                "estimated_end_date = CASE WHEN ?11 THEN ?12 ELSE estimated_end_date END, "
                                "updated_at = ?13 WHERE id = ?1 AND user_id = ?2");
    bindSharedChanges(update, projectId, userId, fields);
    bindChange(update, 9, fields.type, false);
    bindChange(update, 11, fields.estimatedEndDate, true);
    update.bind(13, m_clock.timestamp());
    update.run();
    if (db->changes() == 0)
        return std::nullopt;
    auto updated = loadProjectTree(*db, userId, projectId);
    db.commit();
    return updated;
}

bool SqliteStore::deleteProject(std::int64_t userId, std::int64_t projectId)
{
    return deleteOwned("DELETE FROM projects WHERE id = ?1 AND user_id = ?2", projectId, userId);
}

// --- actions ---

std::optional<ActionRecord> SqliteStore::action(std::int64_t userId, std::int64_t actionId)
{
    auto db = m_pool.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    return loadActionTree(*db, userId, actionId);
}

std::optional<ActionRecord> SqliteStore::createAction(std::int64_t userId, std::int64_t projectId,
                                                      const ItemFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    const auto project = loadProject(*db, userId, projectId);
    if (!project)
        return std::nullopt;
    const std::string now = m_clock.timestamp();
    db->statement("INSERT INTO actions (project_id, user_id, name, description, color, created_at, updated_at) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)")
        .bind(1, projectId)
        .bind(2, userId)
        .bind(3, fields.name.value_or(std::string()))
        .bind(4, valueOrNull(fields.description))
        .bind(5, fields.color.value_or(project->color))
        .bind(6, now)
        .run();
    auto created = loadActionTree(*db, userId, db->lastInsertId());
    db.commit();
    return created;
}

std::optional<ActionRecord> SqliteStore::updateAction(std::int64_t userId, std::int64_t actionId,
                                                      const ItemFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    auto update =
        db->statement("UPDATE actions SET " SHARED_CHANGES ", updated_at = ?9 WHERE id = ?1 AND user_id = ?2");
    bindSharedChanges(update, actionId, userId, fields);
    update.bind(9, m_clock.timestamp());
    update.run();
    if (db->changes() == 0)
        return std::nullopt;
    auto updated = loadActionTree(*db, userId, actionId);
    db.commit();
    return updated;
}

bool SqliteStore::deleteAction(std::int64_t userId, std::int64_t actionId)
{
    return deleteOwned("DELETE FROM actions WHERE id = ?1 AND user_id = ?2", actionId, userId);
}

std::optional<ActionRecord> SqliteStore::setActionCompleted(std::int64_t userId, std::int64_t actionId,
                                                            bool completed)
{
    SqliteConnectionPool::Writer db(m_pool);
    if (!loadAction(*db, userId, actionId))
        return std::nullopt;
    const std::string now = m_clock.timestamp();
    if (completed) {
        db->statement("UPDATE tasks SET completed = 1, updated_at = ?2 WHERE action_id = ?1 AND completed = 0")
            .bind(1, actionId)
            .bind(2, now)
            .run();
        db->statement("UPDATE sub_actions SET completed = 1, updated_at = ?2 WHERE action_id = ?1 AND completed = 0")
            .bind(1, actionId)
            .bind(2, now)
            .run();
    }
    db->statement("UPDATE actions SET completed = ?2, updated_at = ?3 WHERE id = ?1")
        .bind(1, actionId)
        .bind(2, std::int64_t{completed})
        .bind(3, now)
        .run();
    auto changed = loadActionTree(*db, userId, actionId);
    db.commit();
    return changed;
}

// --- sub-actions ---

std::optional<SubActionRecord> SqliteStore::subAction(std::int64_t userId, std::int64_t subActionId)
{
    auto db = m_pool.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    return loadSubActionTree(*db, userId, subActionId);
}

std::optional<SubActionRecord> SqliteStore::createSubAction(std::int64_t userId, std::int64_t actionId,
                                                            const ItemFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    const auto action = loadAction(*db, userId, actionId);
    if (!action)
        return std::nullopt;
    const std::string now = m_clock.timestamp();
    db->statement("INSERT INTO sub_actions (action_id, project_id, user_id, name, description, color, created_at, "
                  "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)")
        .bind(1, actionId)
        .bind(2, action->projectId)
        .bind(3, userId)
        .bind(4, fields.name.value_or(std::string()))
        .bind(5, valueOrNull(fields.description))
        .bind(6, fields.color.value_or(action->color))
        .bind(7, now)
        .run();
    const std::int64_t subActionId = db->lastInsertId();
    // New, unfinished work: the action is no longer done.
    reopenAction(*db, actionId, now);
    auto created = loadSubActionTree(*db, userId, subActionId);
    db.commit();
    return created;
}

std::optional<SubActionRecord> SqliteStore::updateSubAction(std::int64_t userId, std::int64_t subActionId,
                                                            const ItemFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    auto update =
        db->statement("UPDATE sub_actions SET " SHARED_CHANGES ", updated_at = ?9 WHERE id = ?1 AND user_id = ?2");
    bindSharedChanges(update, subActionId, userId, fields);
    update.bind(9, m_clock.timestamp());
    update.run();
    if (db->changes() == 0)
        return std::nullopt;
    auto updated = loadSubActionTree(*db, userId, subActionId);
    db.commit();
    return updated;
}

bool SqliteStore::deleteSubAction(std::int64_t userId, std::int64_t subActionId)
{
    return deleteOwned("DELETE FROM sub_actions WHERE id = ?1 AND user_id = ?2", subActionId, userId);
}

std::optional<SubActionRecord> SqliteStore::setSubActionCompleted(std::int64_t userId, std::int64_t subActionId,
                                                                  bool completed)
{
    SqliteConnectionPool::Writer db(m_pool);
    const auto subAction = loadSubAction(*db, userId, subActionId);
    if (!subAction)
        return std::nullopt;
    const std::string now = m_clock.timestamp();
    if (completed) {
        db->statement("UPDATE tasks SET completed = 1, updated_at = ?2 WHERE sub_action_id = ?1 AND completed = 0")
            .bind(1, subActionId)
            .bind(2, now)
            .run();
    } else {
        reopenAction(*db, subAction->actionId, now);
    }
    db->statement("UPDATE sub_actions SET completed = ?2, updated_at = ?3 WHERE id = ?1")
        .bind(1, subActionId)
        .bind(2, std::int64_t{completed})
        .bind(3, now)
        .run();
    auto changed = loadSubActionTree(*db, userId, subActionId);
    db.commit();
    return changed;
}

// --- tasks ---

std::optional<TaskRecord> SqliteStore::task(std::int64_t userId, std::int64_t taskId)
{
    auto db = m_pool.acquire();
    return loadTask(*db, userId, taskId);
}

std::optional<TaskRecord> SqliteStore::createTask(std::int64_t userId, std::int64_t subActionId,
                                                  const ItemFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    const auto subAction = loadSubAction(*db, userId, subActionId);
    if (!subAction)
        return std::nullopt;
    const auto action = loadAction(*db, userId, subAction->actionId);
    const std::string now = m_clock.timestamp();
    db->statement("INSERT INTO tasks (sub_action_id, action_id, project_id, user_id, name, description, color, "
                  "due_date, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)")
        .bind(1, subActionId)
        .bind(2, subAction->actionId)
        .bind(3, action->projectId)
        .bind(4, userId)
        .bind(5, fields.name.value_or(std::string()))
        .bind(6, valueOrNull(fields.description))
        .bind(7, fields.color.value_or(subAction->color))
        .bind(8, valueOrNull(fields.dueDate))
        .bind(9, now)
        .run();
    const std::int64_t taskId = db->lastInsertId();
    // New, unfinished work: the sub-action and its action are no longer done.
    reopenSubAction(*db, subActionId, now);
    reopenAction(*db, subAction->actionId, now);
    auto created = loadTask(*db, userId, taskId);
    db.commit();
    return created;
}

std::optional<TaskRecord> SqliteStore::updateTask(std::int64_t userId, std::int64_t taskId,
                                                  const ItemFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    auto update = db->statement("UPDATE tasks SET " SHARED_CHANGES
                                ", due_date = CASE WHEN ?9 THEN ?10 ELSE due_date END, "
                                "updated_at = ?11 WHERE id = ?1 AND user_id = ?2");
    bindSharedChanges(update, taskId, userId, fields);
    bindChange(update, 9, fields.dueDate, true);
    update.bind(11, m_clock.timestamp());
    update.run();
    if (db->changes() == 0)
        return std::nullopt;
    auto updated = loadTask(*db, userId, taskId);
    db.commit();
    return updated;
}

bool SqliteStore::deleteTask(std::int64_t userId, std::int64_t taskId)
{
    return deleteOwned("DELETE FROM tasks WHERE id = ?1 AND user_id = ?2", taskId, userId);
}

std::optional<TaskRecord> SqliteStore::setTaskCompleted(std::int64_t userId, std::int64_t taskId, bool completed)
{
    SqliteConnectionPool::Writer db(m_pool);
    const auto task = loadTask(*db, userId, taskId);
    if (!task)
        return std::nullopt;
    const std::string now = m_clock.timestamp();
    if (task->completed != completed) {
        db->statement("UPDATE tasks SET completed = ?2, updated_at = ?3 WHERE id = ?1")
            .bind(1, taskId)
            .bind(2, std::int64_t{completed})
            .bind(3, now)
            .run();
    }
    if (!completed) {
        const auto subAction = loadSubAction(*db, userId, task->subActionId);
        reopenSubAction(*db, subAction->id, now);
        reopenAction(*db, subAction->actionId, now);
    }
    auto changed = loadTask(*db, userId, taskId);
    db.commit();
    return changed;
}

// --- dashboard ---

DashboardCounts SqliteStore::dashboardCounts(std::int64_t userId, CalendarDate today)
{
    auto db = m_pool.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    DashboardCounts counts;
    {
        // A project counts as completed by the rule of progress_rules::projectCompleted.
        auto totals = db->statement(
            "SELECT count(*), coalesce(sum(action_count > 0 AND done_action_count = action_count), 0), "
            "coalesce(sum(task_count), 0), coalesce(sum(done_task_count), 0) FROM projects WHERE user_id = ?1");
        totals.bind(1, userId);
        totals.step();
        counts.totalProjects = totals.integer(0);
        counts.completedProjects = totals.integer(1);
        counts.totalTasks = totals.integer(2);
        counts.completedTasks = totals.integer(3);
        counts.pendingTasks = counts.totalTasks - counts.completedTasks;
    }
    auto overdue =
        db->statement("SELECT count(*) FROM tasks WHERE user_id = ?1 AND completed = 0 AND due_date < ?2");
    overdue.bind(1, userId).bind(2, today.toString());
    overdue.step();
    counts.overdueTasks = overdue.integer(0);
    return counts;
}

DueTasks SqliteStore::dueTasks(std::int64_t userId, CalendarDate today, CalendarDate lastUpcomingDay)
{
    auto db = m_pool.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    DueTasks due;
    {
        auto overdue = db->statement(TASK_CONTEXT_QUERY "WHERE t.user_id = ?1 AND t.completed = 0 AND t.due_date < ?2 "
                                                        "ORDER BY t.due_date, t.id");
        overdue.bind(1, userId).bind(2, today.toString());
        due.overdue = readTasksInContext(overdue);
    }
    auto upcoming = db->statement(TASK_CONTEXT_QUERY
                                  "WHERE t.user_id = ?1 AND t.completed = 0 AND t.due_date BETWEEN ?2 AND ?3 "
                                  "ORDER BY t.due_date, t.id");
    upcoming.bind(1, userId).bind(2, today.toString()).bind(3, lastUpcomingDay.toString());
    due.upcoming = readTasksInContext(upcoming);
    return due;
}

std::vector<TaskInContext> SqliteStore::tasksDueBetween(std::int64_t userId, CalendarDate first, CalendarDate last)
{
    auto db = m_pool.acquire();
    auto query = db->statement(TASK_CONTEXT_QUERY "WHERE t.user_id = ?1 AND t.due_date BETWEEN ?2 AND ?3 "
                                                  "ORDER BY t.due_date, t.id");
    query.bind(1, userId).bind(2, first.toString()).bind(3, last.toString());
    return readTasksInContext(query);
}

} // namespace plenora::server
