#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace plenora::server {

// The Cascade of completion_rules.h in SQL statements, on one connection of any engine
// inside the caller's write transaction; every item it changes is stamped with `now`. Each
// statement names the owner, so that the steps can run without reading first whether the
// item is the user's: run for another user's item, they change nothing.
template <typename Connection>
class SqlCompletion {
public:
    SqlCompletion(Connection& db, std::int64_t userId, std::string now)
        : m_db(db), m_userId(userId), m_now(std::move(now))
    {
    }

    template <typename Beneath, typename Scope>
    void completeWithin(Beneath, Scope, std::int64_t id)
    {
        static const std::string statement = std::string("UPDATE ") + Beneath::table
            + " SET completed = 1, updated_at = ?2 WHERE " + Scope::idColumn
            + " = ?1 AND user_id = ?3 AND completed = 0";
        m_db.statement(statement).bind(1, id).bind(2, m_now).bind(3, m_userId).run();
    }

    template <typename Above, typename Level>
    void reopenAbove(Above, Level, std::int64_t id)
    {
        static const std::string statement = std::string("UPDATE ") + Above::table
            + " SET completed = 0, updated_at = ?2 WHERE completed = 1 AND user_id = ?3 AND id = (SELECT "
            + Above::idColumn + " FROM " + Level::table + " WHERE id = ?1)";
        m_db.statement(statement).bind(1, id).bind(2, m_now).bind(3, m_userId).run();
    }

    template <typename Level>
    void reopen(Level, std::int64_t id)
    {
        static const std::string statement = std::string("UPDATE ") + Level::table
            + " SET completed = 0, updated_at = ?2 WHERE id = ?1 AND user_id = ?3 AND completed = 1";
        m_db.statement(statement).bind(1, id).bind(2, m_now).bind(3, m_userId).run();
    }

    template <typename Level>
    void mark(Level, std::int64_t id, bool completed)
    {
        static const std::string statement = std::string("UPDATE ") + Level::table
            + " SET completed = ?2, updated_at = ?3 WHERE id = ?1 AND user_id = ?4"
            + (Level::restampsCompletion ? "" : " AND completed <> ?2");
        m_db.statement(statement)
            .bind(1, id)
            .bind(2, std::int64_t{completed})
            .bind(3, m_now)
            .bind(4, m_userId)
            .run();
    }

private:
    Connection& m_db;
    const std::int64_t m_userId;
    const std::string m_now;
};

} // namespace plenora::server
