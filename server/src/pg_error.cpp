#include "pg_error.h"

namespace plenora::server {

bool PgError::isSerializationFailure() const
{
    return m_sqlState == "40001" || m_sqlState == "40P01";
}

bool PgError::isTransient() const
{
    // 08: connection exceptions; 53300: too many connections; 57P01 to 57P03: the server
    // is shutting down or starting up.
    return isSerializationFailure() || m_sqlState.starts_with("08") || m_sqlState == "53300"
        || m_sqlState == "57P01" || m_sqlState == "57P02" || m_sqlState == "57P03";
}

} // namespace plenora::server
