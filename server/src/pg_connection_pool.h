#pragma once

#include "change_feed.h"
#include "commit_mark.h"
#include "joined_transaction.h"
#include "deferred_token_check.h"
#include "pg_change_listener.h"
#include "pg_connection.h"
#include "pg_error.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace plenora::server {

// A fixed set of connections to one PostgreSQL database, shared by the request threads: a
// thread leases one for the length of a request and hands it back. Threads are served in
// the order they asked: a connection handed back goes straight to the longest waiting, so
// that under load no request waits behind ones that came later. A lost connection is
// opened again when it is next leased, so the server lives through a database restart.
// Every committed write to a user's data is announced to every instance on the database,
// and each instance's listener publishes it on its change feed (PgChangeListener).
class PgConnectionPool {
    struct Session;

public:
    using Connection = PgConnection;

    // Connects every connection at once, so that a wrong address or password is known at
    // start; throws PgError. Committed changes of users' data are published on `changes`.
    PgConnectionPool(ChangeFeed& changes, const std::string& uri, int size);

    class Lease {
    public:
        Lease(PgConnectionPool& pool, std::unique_ptr<Session> session);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        PgConnection& operator*() const;
        PgConnection* operator->() const { return &**this; }
        // The slot in which this session counts the data revisions of its writes.
        int revisionSlot() const;

    private:
        PgConnectionPool& m_pool;
        std::unique_ptr<Session> m_session;
    };

    // Waits until a connection is free; throws PgError when it was lost and cannot be
    // opened again.
    Lease acquire();
    // How many threads wait for a connection now.
    std::size_t waitingCount();

    // Runs work(connection) in a read-only transaction that sees one state of the
    // database (such a transaction never fails for the sake of others). Like every
    // transaction of the pool, it first checks the request's token when that check is
    // pending (DeferredTokenCheck), and throws DeferredTokenCheck::Refused when it fails.
    template <typename Work>
    auto read(Work&& work)
    {
        if (Joined* joined = joinedTransaction()) {
            const HeldCommit held(*joined->connection);
            return work(*joined->connection);
        }
        auto db = acquire();
        try {
            PgTransaction transaction(*db, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
            const TokenCheck tokenCheck(*db);
            return work(*db);
        } catch (const PgError& error) {
            throwIfTokenRefused(error);
            throw;
        }
    }

    // Runs work(connection) in a write transaction, committed when work returns and rolled
    // back when it throws. A transaction that another one got in the way of is run again,
    // up to maximumAttempts times in all; then its PgError reaches the caller.
    template <typename Work>
    auto write(Work&& work)
    {
        return retried(std::nullopt, work, false);
    }

    // The same for a write to one user's data. It first takes the user's turn, from any
    // server instance: writes to one user's data take turns, so that they never deadlock
    // on the rows and counters they share. It also moves the user's data revision, so that
    // replies cached at the old revision are no longer served.
    template <typename Work>
    auto writeUserData(std::int64_t userId, Work&& work)
    {
        return retried(UserTurn{userId, Turn::Alone}, work, false);
    }

    // The same for adding, editing, completing or reopening one of the user's tasks. These
    // writes share the user's turn with each other, so that one user's task writes wait
    // for the disk together. They never wait for each other in a circle: each takes at
    // most one task's row, first, then the rows above it from its sub-action up
    // (completion_rules::setCompleted). The order must hold for every row a statement
    // looks at, not only for those it changes: an update that waited for a row keeps it
    // locked even when the row no longer matches.
    template <typename Work>
    auto writeUserTask(std::int64_t userId, Work&& work)
    {
        return retried(UserTurn{userId, Turn::Shared}, work, false);
    }

    // Runs work(connection) in a write transaction that the calls of this thread on this
    // pool join while work runs, instead of opening their own: what they write commits or
    // rolls back with what work writes. A joining write takes its user's turn then, inside
    // the transaction; the transaction is run again whole after a serialisation failure.
    template <typename Work>
    auto writeJoinable(Work&& work)
    {
        return retried(std::nullopt, work, true);
    }

    // Other instances' commits reach this one only some time after they are acknowledged
    // (PgChangeListener): nothing here tells at once that none happened, so every request asks
    // the database.
    std::optional<CommitMark> commitMark() const { return std::nullopt; }

    static constexpr int maximumAttempts = 5;
    // A request's transactions check its token themselves (DeferredTokenCheck).
    static constexpr bool checksTokensInTransactions = true;
    // Every read waits for the database server: never from a thread that must not wait.
    static constexpr bool readsInProcess = false;

    // The revision of a user's data, as a column of a query on `users`: the user's own
    // count, which writes no longer move, and those of the sessions that wrote since.
    static constexpr const char* userDataRevision
        = "(users.data_revision + COALESCE((SELECT sum(revision) FROM data_revisions "
          "WHERE data_revisions.user_id = users.id), 0))::bigint";
    // The channel on which committed writes name the user whose data they changed.
    static constexpr const char* changeChannel = "plenora_data_changes";

private:
    enum class Turn { Alone, Shared };
    struct UserTurn {
        std::int64_t userId;
        Turn turn;
    };

    // A write transaction under way on this thread, open for the thread's calls to join.
    struct Joined {
        PgConnectionPool* pool;
        PgConnection* connection;
        int revisionSlot;
    };
    using JoinScope = JoinedTransaction<Joined>::Scope;
    // A joining call's statements leave the commit to the transaction it joined.
    class HeldCommit {
    public:
        explicit HeldCommit(PgConnection& db) : m_db(db), m_wasHeld(db.isCommitHeld()) { db.holdCommit(true); }
        ~HeldCommit() { m_db.holdCommit(m_wasHeld); }
        HeldCommit(const HeldCommit&) = delete;
        HeldCommit& operator=(const HeldCommit&) = delete;

    private:
        PgConnection& m_db;
        bool m_wasHeld;
    };

    // The transaction this thread runs on this pool, if one is open for joining.
    Joined* joinedTransaction() { return JoinedTransaction<Joined>::on(this); }

    template <typename Work>
    auto retried(std::optional<UserTurn> userTurn, Work& work, bool joinable)
    {
        if (Joined* joined = joinedTransaction()) {
            const HeldCommit held(*joined->connection);
            if (userTurn)
                claimUserData(*joined->connection, joined->revisionSlot, *userTurn);
            return work(*joined->connection);
        }
        for (int attempt = 1;; ++attempt) {
            try {
                auto db = acquire();
                PgTransaction transaction(*db, "BEGIN");
                const TokenCheck tokenCheck(*db);
                if (userTurn)
                    claimUserData(*db, db.revisionSlot(), *userTurn);
                Joined joined{this, &*db, db.revisionSlot()};
                if constexpr (std::is_void_v<decltype(work(*db))>) {
                    {
                        const JoinScope scope(joinable ? &joined : nullptr);
                        work(*db);
                    }
                    transaction.commit();
                    return;
                } else {
                    auto result = [&] {
                        const JoinScope scope(joinable ? &joined : nullptr);
                        return work(*db);
                    }();
                    transaction.commit();
                    return result;
                }
            } catch (const PgError& error) {
                throwIfTokenRefused(error);
                if (!error.isSerializationFailure() || attempt == maximumAttempts)
                    throw;
            }
            waitBeforeRetry(attempt);
        }
    }

    // A connection with what the pool keeps of its database session.
    struct Session {
        // Throws PgError.
        explicit Session(const std::string& uri);
        // Opens the connection again if it was lost; throws PgError when it cannot.
        void reopenIfLost();

        PgConnection connection;
        int revisionSlot;
    };

    // The request's pending token check as the first statement of a transaction: sent when
    // it is made, and confirmed as it ends if a wait of the transaction succeeded since.
    class TokenCheck {
    public:
        explicit TokenCheck(PgConnection& db);
        ~TokenCheck();
        TokenCheck(const TokenCheck&) = delete;
        TokenCheck& operator=(const TokenCheck&) = delete;

    private:
        PgConnection& m_db;
        DeferredTokenCheck* m_check;
        std::uint64_t m_waitsBefore = 0;
    };

    static void throwIfTokenRefused(const PgError& error);
    static int claimRevisionSlot(PgConnection& db);
    static void claimUserData(PgConnection& db, int revisionSlot, UserTurn userTurn);
    static void waitBeforeRetry(int attempt);

    // A thread waiting for a connection, until one is handed to it.
    struct Waiter {
        std::condition_variable handedOver;
        std::unique_ptr<Session> session;
    };

    void release(std::unique_ptr<Session> session);

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Session>> m_idle;
    std::deque<Waiter*> m_waiting;
    // Last, so that it stops first.
    PgChangeListener m_listener;
};

inline PgConnection& PgConnectionPool::Lease::operator*() const
{
    return m_session->connection;
}

inline int PgConnectionPool::Lease::revisionSlot() const
{
    return m_session->revisionSlot;
}

} // namespace plenora::server
