#pragma once

#include "hierarchy_levels.h"
#include "project_store.h"
#include "server_clock.h"
#include "sql_hierarchy.h"

namespace plenora::server {

// The projects in the database of Pool.
template <typename Pool>
class SqlProjectStore : public ProjectStore {
public:
    SqlProjectStore(Pool& pool, const ServerClock& clock) : m_pool(pool), m_clock(clock) {}

    using ProjectStore::list;

    void list(std::int64_t userId, ProjectListVisitor& visitor) override
    {
        // Two queries read side by side in the order of the reply: the projects, and their
        // actions in the projects' order, each project's by id. A single join would decode
        // each project's columns again on every row of its actions.
        static const std::string order = "projects.created_at DESC, projects.id DESC";
        static const std::string projectsQuery =
            sql_hierarchy::selectFrom<ProjectLevel>() + " WHERE projects.user_id = ?1 ORDER BY " + order;
        static const std::string actionsQuery = "SELECT " + sqlColumnList(ActionLevel::table, ActionLevel::columns)
            + " FROM projects JOIN actions ON actions.project_id = projects.id WHERE projects.user_id = ?1 ORDER BY "
            + order + ", actions.id";
        constexpr int projectIdColumn = columnPosition(ActionLevel::columns, ProjectLevel::idColumn);
        m_pool.read([&](auto& db) {
            ProjectRecord project;
            ActionRecord action;
            auto projects = db.statement(projectsQuery);
            projects.bind(1, userId);
            auto actions = db.statement(actionsQuery);
            actions.bind(1, userId);
            // Both read one state of the database: every action's project is listed, in turn.
            bool actionRead = actions.step();
            while (projects.step()) {
                readRecordInto(project, projects, ProjectLevel::columns);
                visitor.project(project);
                while (actionRead && actions.integer(projectIdColumn) == project.id) {
                    readRecordInto(action, actions, ActionLevel::columns);
                    visitor.action(action);
                    actionRead = actions.step();
                }
            }
        });
    }

    std::optional<ProjectRecord> item(std::int64_t userId, std::int64_t projectId) override
    {
        return sql_hierarchy::readItem<ProjectLevel>(m_pool, userId, projectId);
    }

    ProjectRecord create(std::int64_t userId, const ProjectFields& fields) override
    {
        return m_pool.writeUserData(userId, [&](auto& db) {
            // A new project has nothing beneath it: the insert gives the whole reply.
            static const std::string statement = "INSERT INTO projects (user_id, name, description, type, color, "
                                                 "estimated_end_date, created_at, updated_at) "
                                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7) RETURNING "
                + sqlColumnList(ProjectLevel::table, ProjectLevel::columns);
            db.commitWithNextWait();
            auto insert = db.statement(statement);
            // An absent name is stored as empty text, whereas an absent or empty description or
            // end date becomes NULL. ?7 fills both stamps, so updated_at starts equal to
            // created_at.
            insert.bind(1, userId)
                .bind(2, fields.name.value_or(std::string()))
                .bind(3, sql_hierarchy::createdValue(fields.description, true))
                .bind(4, fields.type.value_or(ProjectLevel::defaultType))
                .bind(5, fields.color.value_or(ProjectLevel::defaultColor))
                .bind(6, sql_hierarchy::createdValue(fields.estimatedEndDate, true))
                .bind(7, m_clock.timestamp());
            // Runs the insert up to its RETURNING row, which readRecord then reads.
            insert.step();
            return readRecord(insert, ProjectLevel::columns);
        });
    }

    std::optional<ProjectRecord> update(std::int64_t userId, std::int64_t projectId,
                                        const ProjectFields& fields) override
    {
        return sql_hierarchy::updateItem<ProjectLevel>(m_pool, m_clock, userId, projectId, fields);
    }

    bool remove(std::int64_t userId, std::int64_t projectId) override
    {
        return sql_hierarchy::removeItem<ProjectLevel>(m_pool, userId, projectId);
    }

private:
    Pool& m_pool;
    const ServerClock& m_clock;
};

} // namespace plenora::server
