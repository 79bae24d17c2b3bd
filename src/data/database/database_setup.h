#pragma once

#include "core/result.h"
#include "data/database/migration.h"

#include <vector>

class LocalSqliteConnection;

// What runs on a freshly opened connection before anything else: the foreign-key pragma,
// then, unless the file is already at the current version, one exclusive transaction that
// creates the tables of a new file, upgrades an older one or writes the current version
// back over a newer one.
class DatabaseSetup {
public:
    static Result<void> run(LocalSqliteConnection& connection, const std::vector<Migration>& migrations);

private:
    static Result<void> applyVersionStep(LocalSqliteConnection& connection, int fileVersion,
                                         const std::vector<Migration>& migrations);
    static Result<void> upgrade(LocalSqliteConnection& connection, int fileVersion,
                                const std::vector<Migration>& migrations);
    static Result<void> addMissingColumns(LocalSqliteConnection& connection);
};
