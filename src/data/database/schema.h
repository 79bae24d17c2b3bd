#pragma once

#include "data/database/migration.h"

#include <vector>

// The tables of the local store at the current version, and the steps registered to bring
// older files up to date.
namespace Schema {

inline constexpr int kCurrentVersion = 8;
inline constexpr char kFileName[] = "plenora_database.db";

// The statements that give a new file its tables, in creation order.
const std::vector<const char*>& createStatements();

// The registered steps, from migration1to2 to migration8to9.
const std::vector<Migration>& registeredMigrations();

// A column that the current tables hold but that no registered step up to the current version adds.
struct MissingColumn {
    const char* table;
    const char* column;
    const char* addStatement;
};

// Checked after the steps that bring a file of an older version up to the current one, each
// column added when the file lacks it. A fresh file already holds `AccessCode`.`apiToken`,
// which only the step beyond the current version adds; an upgraded file gets it here so that
// every file of the current version has the same tables.
const std::vector<MissingColumn>& upgradeCompletion();

} // namespace Schema
