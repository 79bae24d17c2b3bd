/*
 * Supplies the SQL that DatabaseSetup executes, as three fixed lists: the full tables for a new
 * file, the version steps for an older one, and the columns to check after an upgrade. The lists
 * describe the same tables by different routes, so a schema change has to be made both in the
 * create statements and as a new step. Otherwise new and upgraded files would differ.
 */
#include "data/database/schema.h"

namespace Schema {

// No table declares a foreign key, so deleting a task leaves its `Subtask` and `TaskHistory` rows
// in place. The columns have no defaults here, so an insert must supply every NOT NULL column
// other than an integer primary key.
const std::vector<const char*>& createStatements()
{
    // Built once, on the first call; C++ makes that initialisation safe when several database
    // threads arrive together.
    static const std::vector<const char*> statements{
        "CREATE TABLE IF NOT EXISTS `Project` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `name` TEXT NOT NULL, "
        "`description` TEXT NOT NULL, `color` INTEGER NOT NULL, `createdAt` INTEGER NOT NULL, `updatedAt` INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS `Section` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `projectId` INTEGER NOT NULL, "
        "`name` TEXT NOT NULL, `color` INTEGER NOT NULL, `icon` TEXT NOT NULL, `position` INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS `Task` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `sectionId` INTEGER NOT NULL, "
        "`projectId` INTEGER NOT NULL, `title` TEXT NOT NULL, `description` TEXT NOT NULL, `labels` TEXT NOT NULL, "
        "`notes` TEXT NOT NULL, `deadline` INTEGER, `position` INTEGER NOT NULL, `createdAt` INTEGER NOT NULL, "
        "`updatedAt` INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS `Subtask` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `taskId` INTEGER NOT NULL, "
        "`title` TEXT NOT NULL, `isCompleted` INTEGER NOT NULL, `position` INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS `TaskHistory` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `taskId` INTEGER NOT NULL, "
        "`changeType` TEXT NOT NULL, `oldValue` TEXT NOT NULL, `newValue` TEXT NOT NULL, `timestamp` INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS `AppSettings` (`id` INTEGER NOT NULL, `primaryColor` INTEGER NOT NULL, "
        "`secondaryColor` INTEGER NOT NULL, `accentColor` INTEGER NOT NULL, `appBarColor` INTEGER NOT NULL, "
        "`cardColor` INTEGER NOT NULL, `backgroundImagePath` TEXT, `logoPath` TEXT, `loginBackgroundImagePath` TEXT, "
        "`loginLogoVariant` TEXT NOT NULL, `username` TEXT, `fontFamily` TEXT NOT NULL, `locale` TEXT NOT NULL, "
        "`isDarkMode` INTEGER NOT NULL, `cardStyle` TEXT NOT NULL, `elementSize` TEXT NOT NULL, "
        "`isZuvoLikeMode` INTEGER NOT NULL, PRIMARY KEY (`id`))",
        "CREATE TABLE IF NOT EXISTS `AccessCode` (`id` INTEGER NOT NULL, `codeHash` TEXT NOT NULL, `email` TEXT, "
        "`username` TEXT, `apiToken` TEXT, `createdAt` INTEGER NOT NULL, `updatedAt` INTEGER NOT NULL, PRIMARY KEY (`id`))",
        "CREATE TABLE IF NOT EXISTS `Translation` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `key` TEXT NOT NULL, "
        "`language` TEXT NOT NULL, `value` TEXT NOT NULL)",
    };
    return statements;
}

// Each step starts where the previous one ends, so a file at version 6 gets `Translation` (6 to
// 7), then `email` and `username` (7 to 8), then `apiToken` (8 to 9), as far as the current
// version allows.
const std::vector<Migration>& registeredMigrations()
{
    // A step keeps the table as it stood at its own version. The first one creates `AccessCode`
    // without `email`, `username` and `apiToken`; with them, the later ADD COLUMN statements would
    // fail on duplicate columns. SQLite also demands a non-null default when adding a NOT NULL
    // column, because existing rows need a value. Added columns go to the end of the table, so
    // `appBarColor` stands elsewhere than in a new file and must be found by name.
    static const std::vector<Migration> migrations{
        {QStringLiteral("migration1to2"), 1, 2,
         {"CREATE TABLE IF NOT EXISTS `AccessCode` (`id` INTEGER NOT NULL, `codeHash` TEXT NOT NULL, "
          "`createdAt` INTEGER NOT NULL, `updatedAt` INTEGER NOT NULL, PRIMARY KEY (`id`))"}},
        {QStringLiteral("migration2to3"), 2, 3,
         {"ALTER TABLE `AppSettings` ADD COLUMN `appBarColor` INTEGER NOT NULL DEFAULT 4280391411"}},
        {QStringLiteral("migration3to4"), 3, 4,
         {"ALTER TABLE `AppSettings` ADD COLUMN `backgroundImagePath` TEXT",
          "ALTER TABLE `AppSettings` ADD COLUMN `logoPath` TEXT",
          "ALTER TABLE `AppSettings` ADD COLUMN `fontFamily` TEXT NOT NULL DEFAULT \"Roboto\"",
          "ALTER TABLE `AppSettings` ADD COLUMN `locale` TEXT NOT NULL DEFAULT \"fr\""}},
        {QStringLiteral("migration4to5"), 4, 5,
         {"ALTER TABLE `AppSettings` ADD COLUMN `cardColor` INTEGER NOT NULL DEFAULT 4294967295",
          "ALTER TABLE `AppSettings` ADD COLUMN `loginLogoVariant` TEXT NOT NULL DEFAULT \"black\""}},
        {QStringLiteral("migration5to6"), 5, 6, {"ALTER TABLE `AppSettings` ADD COLUMN `username` TEXT"}},
        {QStringLiteral("migration6to7"), 6, 7,
         {"CREATE TABLE IF NOT EXISTS `Translation` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `key` TEXT NOT NULL, "
          "`language` TEXT NOT NULL, `value` TEXT NOT NULL)"}},
        {QStringLiteral("migration7to8"), 7, 8,
         {"ALTER TABLE `AccessCode` ADD COLUMN `email` TEXT", "ALTER TABLE `AccessCode` ADD COLUMN `username` TEXT"}},
        {QStringLiteral("migration8to9"), 8, 9, {"ALTER TABLE `AccessCode` ADD COLUMN `apiToken` TEXT"}},
    };
    return migrations;
}

// DatabaseSetup looks for each column after the last step and runs its statement only if the
// column is absent. A file that has just taken the step from 8 to 9 already has `apiToken`, so
// nothing is added twice.
const std::vector<MissingColumn>& upgradeCompletion()
{
    static const std::vector<MissingColumn> columns{
        {"AccessCode", "apiToken", "ALTER TABLE `AccessCode` ADD COLUMN `apiToken` TEXT"},
    };
    return columns;
}

} // namespace Schema
