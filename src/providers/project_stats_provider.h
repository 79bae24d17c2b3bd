#pragma once

#include "core/async_provider.h"
#include "data/database/database_provider.h"
#include "providers/project_stats.h"

#include <memory>

// Per-project task counts, keyed by project id; recomputed when the database provider is
// invalidated. The rows are read and counted on the database thread.
using ProjectStatsProvider = AsyncProvider<ProjectStatsMap>;

std::unique_ptr<ProjectStatsProvider> makeProjectStatsProvider(DatabaseProvider& database, QObject* owner);
