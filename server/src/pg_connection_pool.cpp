#include "pg_connection_pool.h"

#include "pg_schema_migrations.h"

#include <chrono>
#include <random>
#include <thread>

namespace plenora::server {

PgConnectionPool::PgConnectionPool(ChangeFeed& changes, const std::string& uri, int size)
    : m_listener(changes, uri, userDataRevision, changeChannel)
{
    for (int i = 0; i < size; ++i)
        m_idle.push_back(std::make_unique<Session>(uri));
}

PgConnectionPool::Lease PgConnectionPool::acquire()
{
    std::unique_ptr<Session> session;
    {
        std::unique_lock lock(m_mutex);
        if (!m_idle.empty()) {
            session = std::move(m_idle.back());
            m_idle.pop_back();
        } else {
            Waiter waiter;
            m_waiting.push_back(&waiter);
            waiter.handedOver.wait(lock, [&waiter] { return waiter.session != nullptr; });
            session = std::move(waiter.session);
        }
    }
    try {
        session->reopenIfLost();
    } catch (const PgError&) {
        // Back to the pool, to be tried again by the next request.
        Lease giveBack(*this, std::move(session));
        throw;
    }
    return Lease(*this, std::move(session));
}

std::size_t PgConnectionPool::waitingCount()
{
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

PgConnectionPool::Lease::Lease(PgConnectionPool& pool, std::unique_ptr<Session> session)
    : m_pool(pool), m_session(std::move(session))
{
}

PgConnectionPool::Lease::~Lease()
{
    m_pool.release(std::move(m_session));
}

void PgConnectionPool::release(std::unique_ptr<Session> session)
{
    std::lock_guard lock(m_mutex);
    if (m_waiting.empty()) {
        m_idle.push_back(std::move(session));
        return;
    }
    Waiter* first = m_waiting.front();
    m_waiting.pop_front();
    first->session = std::move(session);
    // Under the lock: the waiter's condition lives on its stack until it is woken.
    first->handedOver.notify_one();
}

PgConnectionPool::Session::Session(const std::string& uri)
    : connection(uri), revisionSlot(claimRevisionSlot(connection))
{
}

void PgConnectionPool::Session::reopenIfLost()
{
    if (!connection.isBroken())
        return;
    connection.reconnect();
    // The slot went with the lost session.
    revisionSlot = claimRevisionSlot(connection);
}

PgConnectionPool::TokenCheck::TokenCheck(PgConnection& db) : m_db(db), m_check(DeferredTokenCheck::pending())
{
    if (!m_check)
        return;
    db.statement("SELECT require_access_token(?1, ?2, ?3)")
        .bindBlob(1, m_check->tokenHash())
        .bind(2, m_check->userId())
        .bind(3, m_check->issuedSince())
        .run();
    m_waitsBefore = db.successfulWaits();
}

PgConnectionPool::TokenCheck::~TokenCheck()
{
    if (m_check && m_db.successfulWaits() > m_waitsBefore)
        m_check->confirm();
}

void PgConnectionPool::throwIfTokenRefused(const PgError& error)
{
    if (error.sqlState() == PgSchemaMigrations::tokenRefusedState)
        throw DeferredTokenCheck::Refused();
}

int PgConnectionPool::claimRevisionSlot(PgConnection& db)
{
    // One of the slots that no other live session of this database holds, kept by a
    // session-level advisory lock until the session ends (keys 7316240912 to 7316240975,
    // beside the migrations' 7316240911; one-key locks never meet the two-key ones of the
    // users' turns). Past 64 sessions, a slot is shared, chosen by the process id: writes
    // in sessions that share a slot only wait for each other's commits.
    auto claim = db.statement("SELECT COALESCE((SELECT slot FROM generate_series(0, 63) AS slot "
                              "WHERE pg_try_advisory_lock(7316240912 + slot) LIMIT 1), pg_backend_pid() % 64)");
    if (!claim.step())
        throw PgError({}, "no revision slot");
    return static_cast<int>(claim.integer(0));
}

void PgConnectionPool::claimUserData(PgConnection& db, int revisionSlot, UserTurn userTurn)
{
    // The turn is an advisory lock named by the user's id, cut into the two 31-bit keys of
    // that lock's two-key form (ids are positive); the schema's migrations lock a one-key
    // name, which never meets these.
    static constexpr const char* takeTurnAlone
        = "SELECT pg_advisory_xact_lock((?1::bigint >> 31)::integer, (?1::bigint & 2147483647)::integer)";
    static constexpr const char* takeSharedTurn
        = "SELECT pg_advisory_xact_lock_shared((?1::bigint >> 31)::integer, (?1::bigint & 2147483647)::integer)";
    db.statement(userTurn.turn == Turn::Alone ? takeTurnAlone : takeSharedTurn).bind(1, userTurn.userId).run();
    // The revision is counted in one row per user and session slot, so that writes in
    // different sessions move it without waiting for each other's commits.
    db.statement("INSERT INTO data_revisions (user_id, session_slot, revision) VALUES (?1, ?2, 1) "
                 "ON CONFLICT (user_id, session_slot) DO UPDATE SET revision = data_revisions.revision + 1")
        .bind(1, userTurn.userId)
        .bind(2, std::int64_t{revisionSlot})
        .run();
    db.notifyAfterCommit(changeChannel, std::to_string(userTurn.userId));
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
