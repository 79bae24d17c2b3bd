#pragma once

#include "core/async_provider.h"
#include "providers/dashboard_stats.h"
#include "data/database/database_provider.h"

#include <memory>

// Task counts over the whole store. It reads the database once and keeps its value until it
// is invalidated itself: a new database value does not recompute it. The rows are read and
// counted on the database thread.
using DashboardStatsProvider = AsyncProvider<DashboardStats>;

std::unique_ptr<DashboardStatsProvider> makeDashboardStatsProvider(DatabaseProvider& database, QObject* owner);
