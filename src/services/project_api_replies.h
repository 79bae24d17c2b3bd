#pragma once

#include "services/api_result.h"
#include "services/calendar_task.h"
#include "core/dashboard_figures.h"
#include "services/hierarchy_item.h"
#include "services/http_response.h"

#include <QList>

#include <optional>

// The readers of the project API's replies: each turns the outcome of one exchange into what
// its call completes with. Every reply is the envelope {status, message, data}:
// - a failed exchange, or a body that is not such an envelope (not JSON, not an object, a
//   `status` that is not an integer, a `message` that is not a string, a `data` that is not an
//   object), fails with "Erreur de connexion: " and the description of the fault;
// - a status outside 200 to 299 fails with the server's `message` ("" when it sent none);
// - otherwise `data` is read into the record; where the record has a required shape that
//   `data` lacks, the result is unreadable, with "Erreur de chargement: " and the reason.
// They are pure functions of their input, with no Qt object behind them: any thread may run
// them.

// The calls whose replies carry nothing the pages read (update, delete, complete, uncomplete,
// logout).
ApiResult<void> readAcknowledgement(const Result<HttpResponse>& exchanged);
// The create calls: the item the server created, as it stored it; a reply without the item
// of `level` as an object with its id is unreadable.
ApiResult<HierarchyItem> readCreatedItemReply(const Result<HttpResponse>& exchanged, HierarchyLevel level);
// getProjects for the project list: every project, children counted only; an absent or
// malformed `projects` reads as no project.
ApiResult<QList<HierarchyItem>> readProjectListReply(const Result<HttpResponse>& exchanged);
// getProjects for the home page: the first `count` projects; a `projects` that is not an
// array of objects is unreadable.
ApiResult<QList<HierarchyItem>> readLeadingProjectsReply(const Result<HttpResponse>& exchanged, int count);
// getProject, getAction, getSubAction: the item of `level` with its children, or nothing
// when the reply holds none.
ApiResult<std::optional<HierarchyItem>> readHierarchyItemReply(const Result<HttpResponse>& exchanged,
                                                               HierarchyLevel level);
// getDashboardStats: the figures, or nothing when the reply has none; a `stats` that is not
// an object is unreadable.
ApiResult<std::optional<DashboardFigures>> readDashboardStatsReply(const Result<HttpResponse>& exchanged);
// getUpcomingTasks: `upcoming_tasks`, in the server's order; not an array of objects:
// unreadable.
ApiResult<QList<CalendarTask>> readUpcomingTasksReply(const Result<HttpResponse>& exchanged);
// getCalendar: the tasks of `tasks_by_date` by day.
ApiResult<TasksByDay> readCalendarReply(const Result<HttpResponse>& exchanged);
