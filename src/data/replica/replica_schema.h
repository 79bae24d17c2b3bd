#pragma once

#include "core/result.h"

class LocalSqliteConnection;

// The tables of an account's replica file, which holds nothing but copies of what the server
// sent: a file of an unknown version is emptied and built again rather than upgraded.
namespace ReplicaSchema {

inline constexpr int kCurrentVersion = 1;

// Pragmas, then the tables when the file is new or of another version.
Result<void> prepare(LocalSqliteConnection& connection);

} // namespace ReplicaSchema
