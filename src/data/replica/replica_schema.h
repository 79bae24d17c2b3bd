#pragma once

#include "core/result.h"

class LocalSqliteConnection;

// The tables of an account's replica file: copies of what the server sent, and the changes
// waiting to go to it. A file of an unknown version is emptied and built again rather than
// upgraded (the first version held no changes).
namespace ReplicaSchema {

inline constexpr int kCurrentVersion = 2;

// Pragmas, then the tables when the file is new or of another version.
Result<void> prepare(LocalSqliteConnection& connection);

} // namespace ReplicaSchema
