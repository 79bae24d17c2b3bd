/*
 * Keeps the projects, the top of the hierarchy, each owned directly by a user. Listing and
 * creating have their own SQL here, while the other calls go to the sqlite_hierarchy templates
 * shared with the nested levels. Creation inserts, reloads and commits through one writer.
 */
#include "sqlite_project_store.h"

#include "sqlite_hierarchy.h"

namespace plenora::server {

std::vector<ProjectRecord> SqliteProjectStore::list(std::int64_t userId)
{
    // Newest first; the id settles the order of projects with the same creation time.
    static const std::string query = sqlite_hierarchy::selectFrom<ProjectLevel>()
        + " WHERE projects.user_id = ?1 ORDER BY projects.created_at DESC, projects.id DESC";
    auto db = m_pool.acquire();
    // Holds the projects and their actions to one state of the database, although separate queries
    // read them.
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    std::vector<ProjectRecord> projects;
    {
        auto rows = db->statement(query);
        rows.bind(1, userId);
        while (rows.step())
            projects.push_back(readRecord(rows, ProjectLevel::columns));
    }
    // These pointers aim into `projects`, so they are taken only once it is full: a later
    // push_back could move the records and leave them dangling.
    std::vector<ProjectRecord*> listed;
    for (auto& project : projects)
        listed.push_back(&project);
    // The list shows each project's actions, not what lies beneath them.
    sqlite_hierarchy::attachDescendants<ProjectLevel, sqlite_hierarchy::Owner>(*db, listed, userId, 1);
    return projects;
}

std::optional<ProjectRecord> SqliteProjectStore::item(std::int64_t userId, std::int64_t projectId)
{
    return sqlite_hierarchy::readItem<ProjectLevel>(m_pool, userId, projectId);
}

ProjectRecord SqliteProjectStore::create(std::int64_t userId, const ProjectFields& fields)
{
    SqliteConnectionPool::Writer db(m_pool);
    // ?7 appears twice, so a new project has equal creation and update times. A missing name
    // becomes an empty string, a missing type or color the level's default, and the counters left
    // out start at the schema's 0.
    db->statement("INSERT INTO projects (user_id, name, description, type, color, estimated_end_date, created_at, "
                  "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)")
        .bind(1, userId)
        .bind(2, fields.name.value_or(std::string()))
        .bind(3, sqlite_hierarchy::createdValue(fields.description, true))
        .bind(4, fields.type.value_or(ProjectLevel::defaultType))
        .bind(5, fields.color.value_or(ProjectLevel::defaultColor))
        .bind(6, sqlite_hierarchy::createdValue(fields.estimatedEndDate, true))
        .bind(7, m_clock.timestamp())
        .run();
    // The new id must be read before another insert on this connection replaces it.
    auto created = sqlite_hierarchy::loadTree<ProjectLevel>(*db, userId, db->lastInsertId());
    db.commit();
    return std::move(*created);
}

std::optional<ProjectRecord> SqliteProjectStore::update(std::int64_t userId, std::int64_t projectId,
                                                        const ProjectFields& fields)
{
    return sqlite_hierarchy::updateItem<ProjectLevel>(m_pool, m_clock, userId, projectId, fields);
}

bool SqliteProjectStore::remove(std::int64_t userId, std::int64_t projectId)
{
    return sqlite_hierarchy::removeItem<ProjectLevel>(m_pool, userId, projectId);
}

} // namespace plenora::server
