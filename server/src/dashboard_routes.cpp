/*
 * Answers three GET routes of the dashboard by asking the store for a user's counts or tasks and
 * turning them into JSON. install() registers handlers that capture this object, so it has to
 * outlive their use. The statistics and upcoming tasks go by the server clock's date, the calendar
 * by two dates in the request.
 */
#include "dashboard_routes.h"

#include "api_error.h"
#include "resource_json.h"

namespace plenora::server {

namespace {

using Json = nlohmann::ordered_json;

// How far ahead the dashboard looks for upcoming tasks, today included.
constexpr int upcomingDays = 30;

Json taskList(const std::vector<TaskInContext>& tasks)
{
    // Made an array up front, so that no tasks gives [] and not null.
    Json list = Json::array();
    for (const auto& task : tasks)
        list.push_back(resource_json::taskInContext(task));
    return list;
}

} // namespace

void DashboardRoutes::install(RouteTable& routes)
{
    // Both depend on today's date as well as on the data.
    const auto today = [this] { return m_clock.today().toString(); };
    routes.cachedGet("/api/dashboard/stats", today,
                     [this](const HttpRequest&, const User& user) { return stats(user); });
    routes.cachedGet("/api/dashboard/upcoming", today,
                     [this](const HttpRequest&, const User& user) { return upcoming(user); });
    routes.get("/api/dashboard/calendar",
               [this](const HttpRequest& request, const User& user) { return calendar(request, user); });
}

Reply DashboardRoutes::stats(const User& user)
{
    const auto counts = m_store.counts(user.id, m_clock.today());
    return Reply{200, "Statistiques récupérées.", Json{{"stats", resource_json::dashboardStats(counts)}}};
}

Reply DashboardRoutes::upcoming(const User& user)
{
    // Read once, so that overdue and upcoming split at the same day even around midnight. With
    // 2025-06-01 as today, the last upcoming day is 2025-07-01.
    const CalendarDate today = m_clock.today();
    const auto due = m_store.dueTasks(user.id, today, today.addDays(upcomingDays));
    Json data = Json::object();
    data["upcoming_tasks"] = taskList(due.upcoming);
    data["overdue_tasks"] = taskList(due.overdue);
    return Reply{200, "Tâches à venir récupérées.", std::move(data)};
}

Reply DashboardRoutes::calendar(const HttpRequest& request, const User& user)
{
    Json errors = Json::object();
    const auto readDate = [&](const char* key) -> std::optional<CalendarDate> {
        if (!request.has_param(key)) {
            errors[key] = Json::array({"Ce paramètre est obligatoire."});
            return std::nullopt;
        }
        auto date = CalendarDate::parse(request.get_param_value(key));
        if (!date)
            errors[key] = Json::array({"La date doit être une date existante au format AAAA-MM-JJ."});
        return date;
    };
    const auto first = readDate("start_date");
    const auto last = readDate("end_date");
    // Compared only when both dates were read, so this message cannot replace the one about a bad
    // end date. Equal dates pass and ask for a single day.
    if (first && last && *last < *first)
        errors["end_date"] = Json::array({"La date de fin doit être postérieure ou égale à la date de début."});
    // Past this point both dates hold a value, since a missing or bad one left an error.
    if (!errors.empty())
        throw ApiError(422, "Les données envoyées ne sont pas valides.", Json{{"errors", std::move(errors)}});

    Json byDate = Json::object();
    for (const auto& task : m_store.tasksDueBetween(user.id, *first, *last)) {
        // A day's first task creates a null entry, made an array below. ordered_json keeps
        // insertion order, so days stay in the order the store gives them; a day without tasks
        // gets no key.
        Json& day = byDate[*task.task.dueDate];
        if (day.is_null())
            day = Json::array();
        day.push_back(resource_json::taskInContext(task));
    }
    Json data = Json::object();
    data["start_date"] = first->toString();
    data["end_date"] = last->toString();
    data["tasks_by_date"] = std::move(byDate);
    return Reply{200, "Calendrier récupéré.", std::move(data)};
}

} // namespace plenora::server
