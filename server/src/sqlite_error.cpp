/*
 * Singles out lock conflicts among failed SQLite calls.
 */
#include "sqlite_error.h"

#include <sqlite3.h>

namespace plenora::server {

bool SqliteError::isTransient() const
{
    // Extended codes keep the primary one in the low byte: 261 gives 5, SQLITE_BUSY.
    const int primary = m_code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace plenora::server
