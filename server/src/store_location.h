#pragma once

#include "server_clock.h"
#include "store.h"

#include <memory>
#include <string>

namespace plenora::server {

// Where the server keeps its data, as --db or PLENORA_DB_URL names it: a PostgreSQL
// connection URI (postgresql://... or postgres://...) or the path of a SQLite file.
class StoreLocation {
public:
    explicit StoreLocation(std::string location) : m_location(std::move(location)) {}

    bool isPostgresql() const;
    // The location as it may be shown or logged: a URI's password is masked.
    std::string display() const;
    // Opens the store, creating its schema (and, for SQLite, its file and folder) on first
    // use; throws when that fails (DatabaseError, or the folder cannot be made).
    std::unique_ptr<Store> open(const ServerClock& clock, int poolSize) const;

private:
    std::string m_location;
};

} // namespace plenora::server
