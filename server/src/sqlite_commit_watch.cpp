#include "sqlite_commit_watch.h"

namespace plenora::server {

SqliteCommitWatch::SqliteCommitWatch(const std::string& path) : m_connection(path)
{
    m_header = static_cast<const volatile std::uint32_t*>(m_connection.walIndex());
}

std::optional<CommitMark> SqliteCommitWatch::mark() const
{
    if (!m_header)
        return std::nullopt;
    // The first of the header's two copies, which a commit writes last. A mark read while a
    // commit writes it matches neither the one before nor the one after: it only costs a
    // query more.
    CommitMark mark;
    for (std::size_t i = 0; i < mark.words.size(); ++i)
        mark.words[i] = m_header[i];
    return mark;
}

} // namespace plenora::server
