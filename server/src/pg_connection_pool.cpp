#include "pg_connection_pool.h"

#include <chrono>
#include <random>
#include <thread>

namespace plenora::server {

PgConnectionPool::PgConnectionPool(const std::string& uri, int size)
{
    for (int i = 0; i < size; ++i)
        m_idle.push_back(std::make_unique<PgConnection>(uri));
}

PgConnectionPool::Lease PgConnectionPool::acquire()
{
    std::unique_ptr<PgConnection> connection;
    {
        std::unique_lock lock(m_mutex);
        if (!m_idle.empty()) {
            connection = std::move(m_idle.back());
            m_idle.pop_back();
        } else {
            Waiter waiter;
            m_waiting.push_back(&waiter);
            waiter.handedOver.wait(lock, [&waiter] { return waiter.connection != nullptr; });
            connection = std::move(waiter.connection);
        }
    }
    if (connection->isBroken()) {
        try {
            connection->reconnect();
        } catch (const PgError&) {
            // Back to the pool, to be tried again by the next request.
            Lease giveBack(*this, std::move(connection));
            throw;
        }
    }
    return Lease(*this, std::move(connection));
}

std::size_t PgConnectionPool::waitingCount()
{
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

PgConnectionPool::Lease::Lease(PgConnectionPool& pool, std::unique_ptr<PgConnection> connection)
    : m_pool(pool), m_connection(std::move(connection))
{
}

PgConnectionPool::Lease::~Lease()
{
    m_pool.release(std::move(m_connection));
}

void PgConnectionPool::release(std::unique_ptr<PgConnection> connection)
{
    std::lock_guard lock(m_mutex);
    if (m_waiting.empty()) {
        m_idle.push_back(std::move(connection));
        return;
    }
    Waiter* first = m_waiting.front();
    m_waiting.pop_front();
    first->connection = std::move(connection);
    // Under the lock: the waiter's condition lives on its stack until it is woken.
    first->handedOver.notify_one();
}

void PgConnectionPool::claimUserData(PgConnection& db, UserTurn userTurn)
{
    // The turn is an advisory lock named by the user's id, cut into the two 31-bit keys of
    // that lock's two-key form (ids are positive); the schema's migrations lock a one-key
    // name, which never meets these.
    static constexpr const char* takeTurnAlone
        = "SELECT pg_advisory_xact_lock((?1::bigint >> 31)::integer, (?1::bigint & 2147483647)::integer)";
    static constexpr const char* takeSharedTurn
        = "SELECT pg_advisory_xact_lock_shared((?1::bigint >> 31)::integer, (?1::bigint & 2147483647)::integer)";
    db.statement(userTurn.turn == Turn::Alone ? takeTurnAlone : takeSharedTurn).bind(1, userTurn.userId).run();
    // The revision is counted in one row per user and database session, so that writes in
    // different sessions move it without waiting for each other. A session's row is only
    // ever shared with the sessions whose process ids fall in the same of 64 slots.
    db.statement("INSERT INTO data_revisions (user_id, session_slot, revision) VALUES (?1, pg_backend_pid() % 64, 1) "
                 "ON CONFLICT (user_id, session_slot) DO UPDATE SET revision = data_revisions.revision + 1")
        .bind(1, userTurn.userId)
        .run();
}

void PgConnectionPool::waitBeforeRetry(int attempt)
{
    // A few milliseconds, growing and spread at random, so that the transactions that
    // collided do not collide again.
    thread_local std::minstd_rand random(std::random_device{}());
    const int ceiling = 2 << attempt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % ceiling));
}

} // namespace plenora::server
