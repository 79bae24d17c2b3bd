#pragma once

#include "commit_mark.h"
#include "sqlite_connection.h"

#include <optional>
#include <string>

namespace plenora::server {

// Sees commits to a SQLite file in WAL mode, from every connection of every process, without
// a query, a lock or a system call: the header of the WAL index, which SQLite keeps in memory
// shared by all the processes that have the file open and rewrites at each commit (its layout
// is part of SQLite's file format). The watch keeps a connection of its own, so that the
// memory stays mapped.
class SqliteCommitWatch {
public:
    // Throws SqliteError when the file cannot be opened.
    explicit SqliteCommitWatch(const std::string& path);

    // The header as it is now; nothing when the file has no index in shared memory.
    std::optional<CommitMark> mark() const;

private:
    SqliteConnection m_connection;
    const volatile std::uint32_t* m_header = nullptr;
};

} // namespace plenora::server
