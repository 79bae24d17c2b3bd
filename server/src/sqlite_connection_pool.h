#pragma once

#include "change_feed.h"
#include "commit_mark.h"
#include "joined_transaction.h"
#include "sqlite_commit_watch.h"
#include "sqlite_connection.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace plenora::server {

// A fixed set of connections to one database file, shared by the request threads: a
// thread leases one for the length of a request and hands it back. Each committed write
// that moved a user's data revision is published on the change feed, by the thread that
// committed it.
class SqliteConnectionPool {
public:
    using Connection = SqliteConnection;

    SqliteConnectionPool(ChangeFeed& changes, const std::string& path, int size);

    class Lease {
    public:
        Lease(SqliteConnectionPool& pool, std::unique_ptr<SqliteConnection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        SqliteConnection& operator*() const { return *m_connection; }
        SqliteConnection* operator->() const { return m_connection.get(); }

    private:
        SqliteConnectionPool& m_pool;
        std::unique_ptr<SqliteConnection> m_connection;
    };

    // Waits until a connection is free.
    Lease acquire();
    // A free connection, or nothing when all are leased.
    std::optional<Lease> tryAcquire();

    // Starts seeing commits to the file (SqliteCommitWatch), once it is in WAL mode.
    void watchCommits();
    // What has been committed to the file so far, by any process; nothing before
    // watchCommits() or where the file's commits cannot be seen so.
    std::optional<CommitMark> commitMark() const { return m_commitWatch ? m_commitWatch->mark() : std::nullopt; }

    // Runs work(connection) in a read transaction, which sees one state of the database.
    template <typename Work>
    auto read(Work&& work)
    {
        if (Joined* joined = joinedTransaction())
            return work(*joined->connection);
        auto db = acquire();
        SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
        return work(*db);
    }

    // Runs work(connection) in a write transaction, committed when work returns and rolled
    // back when it throws. Writers of this process take turns here rather than in SQLite,
    // whose busy handler would make each waiting writer sleep for milliseconds at a time.
    template <typename Work>
    auto write(Work&& work)
    {
        if (Joined* joined = joinedTransaction())
            return work(*joined->connection);
        return inWriteTransaction(work, false);
    }

    // The same for a write to one user's data, and for one to a user's task. SQLite writes
    // one transaction at a time anyway, and the schema's triggers move the user's data
    // revision.
    template <typename Work>
    auto writeUserData(std::int64_t userId, Work&& work)
    {
        if (Joined* joined = joinedTransaction()) {
            joined->noteUser(userId);
            return work(*joined->connection);
        }
        return inWriteTransaction(work, false, userId);
    }

    template <typename Work>
    auto writeUserTask(std::int64_t userId, Work&& work)
    {
        return writeUserData(userId, std::forward<Work>(work));
    }

    // Runs work(connection) in a write transaction that the calls of this thread on this
    // pool join while work runs, instead of opening their own: what they write commits or
    // rolls back with what work writes.
    template <typename Work>
    auto writeJoinable(Work&& work)
    {
        return inWriteTransaction(work, true);
    }

    // The revision of a user's data, as a column of a query on `users`.
    static constexpr const char* userDataRevision = "users.data_revision";
    // A query of the database in this process costs no wait worth saving.
    static constexpr bool checksTokensInTransactions = false;
    // A read waits for no other process: a thread that must not wait long may make one.
    static constexpr bool readsInProcess = true;

private:
    using Revisions = std::vector<std::pair<std::int64_t, std::int64_t>>;

    // A write transaction under way on this thread, with the users whose data it wrote and
    // their revisions before it did.
    struct Joined {
        SqliteConnectionPool* pool;
        SqliteConnection* connection;
        Revisions revisionsBefore;

        void noteUser(std::int64_t userId);
        // The revisions that moved since noted, read before the commit.
        Revisions movedRevisions();
    };
    using JoinScope = JoinedTransaction<Joined>::Scope;

    // The transaction this thread runs on this pool, if one is open for joining.
    Joined* joinedTransaction() { return JoinedTransaction<Joined>::on(this); }
    static std::int64_t revisionOf(SqliteConnection& db, std::int64_t userId);

    template <typename Work>
    auto inWriteTransaction(Work& work, bool joinable, std::optional<std::int64_t> userId = std::nullopt)
    {
        std::lock_guard turn(m_writerTurn);
        auto db = acquire();
        SqliteTransaction transaction(*db, SqliteTransaction::Kind::Write);
        Joined joined{this, &*db, {}};
        if (userId)
            joined.noteUser(*userId);
        // Published under the writers' turn, so that a user's revisions come out in order.
        const auto commit = [&] {
            const Revisions moved = joined.movedRevisions();
            transaction.commit();
            for (const auto& [movedUser, revision] : moved)
                m_changes.publish(movedUser, revision);
        };
        if constexpr (std::is_void_v<decltype(work(*db))>) {
            {
                const JoinScope scope(joinable ? &joined : nullptr);
                work(*db);
            }
            commit();
        } else {
            auto result = [&] {
                const JoinScope scope(joinable ? &joined : nullptr);
                return work(*db);
            }();
            commit();
            return result;
        }
    }

    ChangeFeed& m_changes;
    const std::string m_path;
    std::unique_ptr<SqliteCommitWatch> m_commitWatch;
    std::mutex m_writerTurn;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<std::unique_ptr<SqliteConnection>> m_idle;
};

} // namespace plenora::server
