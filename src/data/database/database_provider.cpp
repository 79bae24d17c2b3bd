/*
 * Builds the provider that opens the local store through AppDatabase, with the schema's file name
 * and registered migrations.
 */
#include "data/database/database_provider.h"

#include "data/database/app_database.h"
#include "data/database/schema.h"

std::unique_ptr<DatabaseProvider> makeDatabaseProvider(DatabaseConnections& connections, QString dataDirectory,
                                                       QObject* owner)
{
    // `connections` is held by reference and must exist whenever the provider loads; the directory
    // moves into the closure.
    return std::make_unique<DatabaseProvider>(
        [&connections, dataDirectory = std::move(dataDirectory), owner](DatabaseProvider::Completion done) {
            AppDatabase::open(connections, dataDirectory, QString::fromLatin1(Schema::kFileName),
                              Schema::registeredMigrations(), owner, std::move(done));
        });
}
