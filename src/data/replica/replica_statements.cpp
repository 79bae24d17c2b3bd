/*
 * Wraps the prepare, bind and step sequence for statements used once, turning each failure into an
 * error with the replica's prefix.
 */
#include "data/replica/replica_statements.h"

#include "data/database/local_sqlite_connection.h"

namespace ReplicaStatements {

Error failed(const QString& reason)
{
    return Error{QStringLiteral("réplique locale : %1").arg(reason)};
}

Result<void> runOne(LocalSqliteConnection& connection, const char* sql,
                    const std::function<void(LocalSqliteStatement&)>& bind)
{
    Result<LocalSqliteStatement> statement = connection.prepare(sql);
    if (!statement)
        return failed(statement.error());
    // Binding comes between preparing and running, and `bind` returns nothing, so it has no way to
    // stop the run.
    bind(statement.value());
    if (Result<void> done = statement.value().run(); !done)
        return failed(done.error());
    return {};
}

Result<qint64> queryOne(LocalSqliteConnection& connection, const char* sql,
                        const std::function<void(LocalSqliteStatement&)>& bind)
{
    Result<LocalSqliteStatement> statement = connection.prepare(sql);
    if (!statement)
        return failed(statement.error());
    bind(statement.value());
    const Result<bool> row = statement.value().step();
    if (!row)
        return failed(row.error());
    // A stored 0 and a missing row give the same answer here.
    return row.value() ? statement.value().columnInteger(0) : 0;
}

} // namespace ReplicaStatements
