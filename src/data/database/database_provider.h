#pragma once

#include "core/async_provider.h"

#include <QString>

#include <memory>

class AppDatabase;
class DatabaseConnections;

// The open local store; the other local-data providers wait for it.
using DatabaseProvider = AsyncProvider<std::shared_ptr<AppDatabase>>;

// Opens the store file in `dataDirectory` with the registered steps on its first read. After
// an invalidation it yields a new database object on the connection that is already open.
// `owner` (which also owns the provider) must outlive the connections.
std::unique_ptr<DatabaseProvider> makeDatabaseProvider(DatabaseConnections& connections, QString dataDirectory,
                                                       QObject* owner);
