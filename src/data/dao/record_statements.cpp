/*
 * Holds the parts of the statement helpers that don't depend on a record type, and puts the same
 * French prefix on the errors they report.
 */
#include "data/dao/record_statements.h"

namespace RecordStatements {

QString failure(const QString& reason)
{
    return QStringLiteral("Erreur de la base de données locale : %1").arg(reason);
}

Result<void> run(LocalSqliteConnection& connection, const char* sql)
{
    Result<LocalSqliteStatement> statement = connection.prepare(sql);
    if (!statement)
        return Error{failure(statement.error())};
    // Only success or failure comes back, so deleting from an already empty table succeeds like
    // any other run.
    if (Result<void> ran = statement.value().run(); !ran)
        return Error{failure(ran.error())};
    return {};
}

Result<qint64> count(LocalSqliteConnection& connection, const char* sql)
{
    const Result<qint64> counted = connection.queryInteger(sql);
    if (!counted)
        return Error{failure(counted.error())};
    return counted;
}

} // namespace RecordStatements
