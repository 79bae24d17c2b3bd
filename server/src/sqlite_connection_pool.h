#pragma once

#include "sqlite_connection.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace plenora::server {

// A fixed set of connections to one database file, shared by the request threads: a
// thread leases one for the length of a request and hands it back.
class SqliteConnectionPool {
public:
    using Connection = SqliteConnection;

    SqliteConnectionPool(const std::string& path, int size);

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

    // Runs work(connection) in a read transaction, which sees one state of the database.
    template <typename Work>
    auto read(Work&& work)
    {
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
        std::lock_guard turn(m_writerTurn);
        auto db = acquire();
        SqliteTransaction transaction(*db, SqliteTransaction::Kind::Write);
        if constexpr (std::is_void_v<decltype(work(*db))>) {
            work(*db);
            transaction.commit();
        } else {
            auto result = work(*db);
            transaction.commit();
            return result;
        }
    }

    // The same for a write to one user's data, and for one to a user's task. SQLite writes
    // one transaction at a time anyway, and the schema's triggers move the user's data
    // revision.
    template <typename Work>
    auto writeUserData(std::int64_t, Work&& work)
    {
        return write(std::forward<Work>(work));
    }

    template <typename Work>
    auto writeUserTask(std::int64_t, Work&& work)
    {
        return write(std::forward<Work>(work));
    }

    // The revision of a user's data, as a column of a query on `users`.
    static constexpr const char* userDataRevision = "users.data_revision";
    // A query of the database in this process costs no wait worth saving.
    static constexpr bool checksTokensInTransactions = false;

private:
    std::mutex m_writerTurn;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<std::unique_ptr<SqliteConnection>> m_idle;
};

} // namespace plenora::server
