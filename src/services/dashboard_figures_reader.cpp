/*
 * Maps the statistics object to figures, keeping an absent object, which gives an empty optional,
 * apart from a missing count, which gives 0.
 */
#include "services/dashboard_figures_reader.h"

Result<std::optional<DashboardFigures>> readDashboardFigures(const Json* data)
{
    using Read = Result<std::optional<DashboardFigures>>;
    const Json* stats = presentMember(data, "stats");
    if (!stats)
        return std::optional<DashboardFigures>();
    if (!stats->is_object())
        return Read::failure(wrongTypeMessage("stats", "un objet"));
    const auto count = [stats](const char* key) { return truncatedOr0(presentMember(*stats, key)); };
    // The values are positional, so their order must stay that of the struct's fields.
    return std::optional<DashboardFigures>(DashboardFigures{
        count("total_projects"),
        count("completed_projects"),
        count("total_tasks"),
        count("completed_tasks"),
        count("pending_tasks"),
        count("overdue_tasks"),
    });
}
