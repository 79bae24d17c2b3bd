/*
 * Records attempts under a kind and a key, and lists the recent ones for a caller to judge. It
 * applies no threshold and reads no clock: the times arrive as plain integers, so since, at and
 * expiredBefore must share one unit and origin.
 */
#pragma once

#include "attempt_store.h"

namespace plenora::server {

// The throttled attempts in the database of Pool.
template <typename Pool>
class SqlAttemptStore : public AttemptStore {
public:
    explicit SqlAttemptStore(Pool& pool) : m_pool(pool) {}

    std::vector<std::int64_t> latestAttempts(const std::string& kind, const std::string& key, std::int64_t since,
                                             int limit) override
    {
        constexpr int timeColumn = 0;
        auto db = m_pool.acquire();
        // Descending order makes the limit keep the newest: of the times 10, 20 and 30, since 20
        // and limit 1 give 30, while limit 5 gives 30 and 20.
        auto rows = db->statement("SELECT attempted_at FROM throttled_attempts WHERE kind = ?1 AND attempt_key = ?2 "
                                  "AND attempted_at >= ?3 ORDER BY attempted_at DESC LIMIT ?4");
        rows.bind(1, kind).bind(2, key).bind(3, since).bind(4, std::int64_t{limit});
        std::vector<std::int64_t> times;
        while (rows.step())
            times.push_back(rows.integer(timeColumn));
        return times;
    }

    void addAttempt(const std::string& kind, const std::string& key, const std::string& tag, std::int64_t at,
                    std::int64_t expiredBefore) override
    {
        m_pool.write([&](auto& db) {
            // Clears old rows of the whole kind, not just this key, so keys that are never tried
            // again do not pile up. A row exactly at expiredBefore stays.
            db.statement("DELETE FROM throttled_attempts WHERE kind = ?1 AND attempted_at < ?2")
                .bind(1, kind)
                .bind(2, expiredBefore)
                .run();
            db.statement("INSERT INTO throttled_attempts (kind, attempt_key, tag, attempted_at) "
                         "VALUES (?1, ?2, ?3, ?4)")
                .bind(1, kind)
                .bind(2, key)
                .bind(3, tag)
                .bind(4, at)
                .run();
        });
    }

    void forgetAttempts(const std::string& kind, const std::string& key, const std::string& tag) override
    {
        m_pool.write([&](auto& db) {
            // Attempts under the same key with another tag remain, and latestAttempts still
            // returns them, as it does not look at the tag.
            db.statement("DELETE FROM throttled_attempts WHERE kind = ?1 AND attempt_key = ?2 AND tag = ?3")
                .bind(1, kind)
                .bind(2, key)
                .bind(3, tag)
                .run();
        });
    }

private:
    Pool& m_pool;
};

} // namespace plenora::server
