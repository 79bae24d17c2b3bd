#pragma once

#include "core/result.h"

#include <QString>

#include <functional>

class LocalSqliteConnection;
class LocalSqliteStatement;

// The small statement helpers every part of the replica shares; their failures carry the
// replica's prefix, so that a message says where it came from.
namespace ReplicaStatements {

Error failed(const QString& reason);

// Prepares `sql`, lets `bind` fill its parameters and runs it to the end.
Result<void> runOne(LocalSqliteConnection& connection, const char* sql,
                    const std::function<void(LocalSqliteStatement&)>& bind);

// The first column of the first row as an integer; 0 when there is no row.
Result<qint64> queryOne(LocalSqliteConnection& connection, const char* sql,
                        const std::function<void(LocalSqliteStatement&)>& bind);

} // namespace ReplicaStatements
