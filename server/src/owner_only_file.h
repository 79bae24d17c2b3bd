#pragma once

#include <string>

namespace plenora::server {

// The database holds password hashes and token digests: its file, and the -wal and -shm
// files SQLite keeps beside it, are readable and writable by their owner only.
class OwnerOnlyFile {
public:
    // Creates the database file owner-only when it is missing, and takes the group's and
    // others' rights away from it and from a -wal or -shm file left by an earlier run.
    // SQLite creates its -wal and -shm files with the rights of the database file, so
    // this is enough for the files it makes later. Throws std::system_error on failure.
    static void prepareDatabase(const std::string& path);
};

} // namespace plenora::server
