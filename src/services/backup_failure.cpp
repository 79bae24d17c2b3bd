/*
 * Builds backup error texts; wrapping goes through raised(), so each nesting level adds its own
 * "Exception: ".
 */
#include "services/backup_failure.h"

namespace BackupFailure {

Error raised(const QString& message)
{
    return Error{QStringLiteral("Exception: ") + message};
}

Error wrapped(const char* prefix, const QString& cause)
{
    return raised(QString::fromUtf8(prefix) + cause);
}

} // namespace BackupFailure
