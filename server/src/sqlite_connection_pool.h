#pragma once

#include "sqlite_connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plenora::server {

// A fixed set of connections to one database file, shared by the request threads: a
// thread leases one for the length of a request and hands it back.
class SqliteConnectionPool {
public:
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

    // A connection with a write transaction open. Writers of this process take turns here
    // rather than in SQLite, whose busy handler would make each waiting writer sleep for
    // milliseconds at a time.
    class Writer {
    public:
        explicit Writer(SqliteConnectionPool& pool);
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        SqliteConnection& operator*() const { return *m_lease; }
        SqliteConnection* operator->() const { return &*m_lease; }
        void commit() { m_transaction.commit(); }

    private:
        std::unique_lock<std::mutex> m_turn;
        Lease m_lease;
        SqliteTransaction m_transaction;
    };

private:
    std::mutex m_writerTurn;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<std::unique_ptr<SqliteConnection>> m_idle;
};

} // namespace plenora::server
