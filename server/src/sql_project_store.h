/*
 * Serves a user's projects, the top level of the hierarchy, mostly through the shared templates of
 * sql_hierarchy. Reading one project, updating and removing are passed straight on. Listing and
 * creating have SQL of their own: insertUnder copies its ids from a parent row, which a project
 * does not have. Each call runs in a single pool transaction and names the user, so another user's
 * project is treated as absent.
 */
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

    // Needs at most two queries, however many projects there are: the second selects actions by
    // user_id, and attachDescendants gives each one to its project by id. Both run in one read
    // transaction, so the actions match the projects listed.
    std::vector<ProjectRecord> list(std::int64_t userId) override
    {
        static const std::string query = sql_hierarchy::selectFrom<ProjectLevel>()
            + " WHERE projects.user_id = ?1 ORDER BY projects.created_at DESC, projects.id DESC";
        return m_pool.read([&](auto& db) {
            std::vector<ProjectRecord> projects;
            {
                auto rows = db.statement(query);
                rows.bind(1, userId);
                while (rows.step())
                    projects.push_back(readRecord(rows, ProjectLevel::columns));
            }
            // Pointers are taken only once the vector is full, because a push_back that
            // reallocates would leave earlier ones dangling.
            std::vector<ProjectRecord*> listed;
            for (auto& project : projects)
                listed.push_back(&project);
            // The list shows each project's actions, not what lies beneath them.
            sql_hierarchy::attachDescendants<ProjectLevel, sql_hierarchy::Owner>(db, listed, userId, 1);
            return projects;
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
