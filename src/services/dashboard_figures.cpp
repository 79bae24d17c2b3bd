/*
 * Reads the dashboard counts leniently, each falling back to 0, while a stats member of the wrong
 * type fails the whole read.
 */
#include "services/dashboard_figures.h"

#include "services/json_members.h"

namespace {

qint64 countOr0(const QJsonObject& stats, const char* key)
{
    const QJsonValue value = stats.value(QLatin1StringView(key));
    // A fraction is cut off, so 3.7 gives 3; a number sent as a string, such as "12", gives 0.
    return value.isDouble() ? static_cast<qint64>(value.toDouble()) : 0;
}

} // namespace

Result<std::optional<DashboardFigures>> readDashboardFigures(const std::optional<QJsonObject>& data)
{
    using Read = Result<std::optional<DashboardFigures>>;
    if (!data)
        return std::optional<DashboardFigures>();
    const QJsonValue value = data->value(QLatin1StringView("stats"));
    if (isAbsent(value))
        return std::optional<DashboardFigures>();
    if (!value.isObject())
        return Read::failure(wrongTypeMessage("stats", "un objet"));
    const QJsonObject stats = value.toObject();
    // The values are matched to the fields by position, so their order must follow the declaration
    // in DashboardFigures.
    return std::optional<DashboardFigures>(DashboardFigures{
        countOr0(stats, "total_projects"),
        countOr0(stats, "completed_projects"),
        countOr0(stats, "total_tasks"),
        countOr0(stats, "completed_tasks"),
        countOr0(stats, "pending_tasks"),
        countOr0(stats, "overdue_tasks"),
    });
}
