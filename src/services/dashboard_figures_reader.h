#pragma once

#include "core/result.h"
#include "core/dashboard_figures.h"
#include "services/json_members.h"

#include <optional>

// The `stats` object of a getDashboardStats reply's `data`: nothing when `data` or `stats` is
// absent or null; an error when `stats` is there but not an object.
Result<std::optional<DashboardFigures>> readDashboardFigures(const Json* data);
