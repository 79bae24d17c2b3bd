#pragma once

#include "server_clock.h"
#include "store.h"

#include <memory>
#include <optional>
#include <string>

namespace plenora::server {

// Where the server keeps its data, as --db or PLENORA_DB_URL names it: a PostgreSQL
// connection URI (postgresql://... or postgres://...), a libpq key/value string
// (host=... dbname=... password=...), or the path of a SQLite file.
class StoreLocation {
public:
    // Takes the location as it is, for one already read by parse().
    explicit StoreLocation(std::string location) : m_location(std::move(location)) {}

    // Reads a location. A text that looks like a URI or a key/value string is a database
    // address, never a file name: when libpq cannot read it (or its scheme is another
    // engine's), gives nothing and a French explanation in error, which does not repeat
    // the text, since it may hold a password.
    static std::optional<StoreLocation> parse(const std::string& text, std::string& error);

    bool isPostgresql() const;
    // The location as it may be shown or logged: every password in it is masked, in a
    // URI's user information, in its password parameter, and in a key/value string.
    std::string display() const;
    // Opens the store, creating its schema (and, for SQLite, its file and folder) on first
    // use; throws when that fails (DatabaseError, or the folder cannot be made).
    std::unique_ptr<Store> open(const ServerClock& clock, int poolSize) const;

private:
    enum class Form { SqliteFile, PostgresqlUri, KeyValue, OtherUri };
    static Form formOf(const std::string& text);

    std::string m_location;
};

} // namespace plenora::server
