#include "store_location.h"

#include "pg_store.h"
#include "sqlite_store.h"

#include <filesystem>

namespace plenora::server {

bool StoreLocation::isPostgresql() const
{
    return m_location.starts_with("postgresql://") || m_location.starts_with("postgres://");
}

std::string StoreLocation::display() const
{
    if (!isPostgresql())
        return m_location;
    // postgresql://user:password@host/... : the password lies between the first ':' after
    // the scheme and the last '@' before the path.
    const std::size_t start = m_location.find("://") + 3;
    const std::size_t end = m_location.find_first_of("/?", start);
    const std::string authority = m_location.substr(start, end == std::string::npos ? end : end - start);
    const std::size_t at = authority.rfind('@');
    const std::size_t colon = authority.find(':');
    if (at == std::string::npos || colon == std::string::npos || colon > at)
        return m_location;
    std::string shown = m_location;
    shown.replace(start + colon + 1, at - colon - 1, "***");
    return shown;
}

std::unique_ptr<Store> StoreLocation::open(const ServerClock& clock, int poolSize) const
{
    if (isPostgresql())
        return std::make_unique<PgStore>(m_location, clock, poolSize);
    const auto folder = std::filesystem::path(m_location).parent_path();
    // A folder made here is the server's own: closed to other users like the files in it.
    if (!folder.empty() && std::filesystem::create_directories(folder))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    return std::make_unique<SqliteStore>(m_location, clock, poolSize);
}

} // namespace plenora::server
