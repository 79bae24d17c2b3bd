#pragma once

#include "idempotency_store.h"
#include "server_clock.h"

#include <mutex>

namespace plenora::server {

// The idempotency keys in the database of Pool: a key is claimed by the first statement
// of its write's transaction, so that a second request with the same key, on any
// instance, waits for the first to commit and then finds its reply. A key older than the
// lifetime is claimed afresh; such keys are deleted at most once an hour per instance.
template <typename Pool>
class SqlIdempotencyStore : public IdempotencyStore {
public:
    SqlIdempotencyStore(Pool& pool, const ServerClock& clock) : m_pool(pool), m_clock(clock) {}

    Result runOnce(const IdempotentRequest& request, const std::function<StoredReply()>& write) override
    {
        const auto now = m_clock.now();
        const std::string expiredBefore = ServerClock::timestamp(now - lifetime);
        Result result = m_pool.writeJoinable([&](auto& db) -> Result {
            if (!claim(db, request, ServerClock::timestamp(now), expiredBefore))
                return kept(db, request);
            StoredReply reply = write();
            db.statement("UPDATE idempotency_keys SET status = ?3, reply = ?4 "
                         "WHERE user_id = ?1 AND idempotency_key = ?2")
                .bind(1, request.userId)
                .bind(2, request.key)
                .bind(3, std::int64_t{reply.status})
                .bind(4, reply.body)
                .run();
            return Result{Outcome::Ran, std::move(reply)};
        });
        sweepIfDue(now, expiredBefore);
        return result;
    }

private:
    // Whether the key is the request's now: new, or older than the lifetime.
    template <typename Connection>
    static bool claim(Connection& db, const IdempotentRequest& request, const std::string& now,
                      const std::string& expiredBefore)
    {
        auto claimed = db.statement(
            "INSERT INTO idempotency_keys (user_id, idempotency_key, route, body_hash, created_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (user_id, idempotency_key) DO UPDATE "
            "SET route = excluded.route, body_hash = excluded.body_hash, status = NULL, reply = NULL, "
            "created_at = excluded.created_at WHERE idempotency_keys.created_at < ?6 RETURNING 1");
        claimed.bind(1, request.userId)
            .bind(2, request.key)
            .bind(3, request.route)
            .bindBlob(4, request.bodyDigest)
            .bind(5, now)
            .bind(6, expiredBefore);
        return claimed.step();
    }

    // The reply kept under the key, if it came with the same request.
    template <typename Connection>
    static Result kept(Connection& db, const IdempotentRequest& request)
    {
        constexpr int sameColumn = 0;
        constexpr int statusColumn = 1;
        constexpr int replyColumn = 2;
        auto row = db.statement("SELECT CASE WHEN route = ?3 AND body_hash = ?4 THEN 1 ELSE 0 END, status, reply "
                                "FROM idempotency_keys WHERE user_id = ?1 AND idempotency_key = ?2");
        row.bind(1, request.userId).bind(2, request.key).bind(3, request.route).bindBlob(4, request.bodyDigest);
        if (!row.step() || !row.boolean(sameColumn) || !row.optionalText(replyColumn))
            return Result{Outcome::KeyReused, {}};
        return Result{Outcome::Replayed,
                      StoredReply{static_cast<int>(row.integer(statusColumn)), *row.optionalText(replyColumn)}};
    }

    void sweepIfDue(std::chrono::system_clock::time_point now, const std::string& expiredBefore)
    {
        {
            const std::lock_guard lock(m_sweepMutex);
            if (now < m_nextSweep)
                return;
            m_nextSweep = now + sweepInterval;
        }
        try {
            m_pool.write([&](auto& db) {
                db.statement("DELETE FROM idempotency_keys WHERE created_at < ?1").bind(1, expiredBefore).run();
            });
        } catch (const std::exception&) {
            // The keys wait for the next sweep; the write they came with is done.
        }
    }

    static constexpr std::chrono::hours sweepInterval{1};

    Pool& m_pool;
    const ServerClock& m_clock;
    std::mutex m_sweepMutex;
    std::chrono::system_clock::time_point m_nextSweep{};
};

} // namespace plenora::server
