#pragma once

#include "support/fake_http_server.h"

#include <QByteArray>

// A user's projects as the server sends them, for the page tests and the visual tour, read
// against the registry fixture's clock (15 June 2025, 10:00):
// - twelve projects, newest first: 0 %, 40 % and 100 % cards, one of an unknown type with a
//   lower-case colour, one with a name too long for a card, one without name or valid colour;
// - project 1 ("Refonte du site web", blue) with twelve actions, the first completed;
// - its action 101 ("Maquettes") with twelve sub-actions, the first completed;
// - that action's sub-action 201 ("Page d'accueil") with twelve tasks: done late, overdue,
//   due today, due later, without a date, with an unreadable date;
// - project 2 with no action;
// - the dashboard's statistics, and its upcoming tasks and calendar: the dated tasks of
//   sub-action 201 (June and July 2025), linked up to project 1.
namespace SampleHierarchy {

constexpr qint64 kProjectId = 1;
constexpr qint64 kEmptyProjectId = 2;
constexpr qint64 kUnknownTypeProjectId = 4;
constexpr qint64 kActionId = 101;
constexpr qint64 kPendingActionId = 102;
constexpr qint64 kSubActionId = 201;
constexpr qint64 kCompletedTaskId = 301;
constexpr qint64 kOverdueTaskId = 302;
constexpr int kRowsPerLevel = 12;

// {"data":{"projects":[...]}} with the twelve projects.
QByteArray projectListReply();
QByteArray projectReply();
QByteArray emptyProjectReply();
QByteArray actionReply();
QByteArray subActionReply();
QByteArray dashboardStatsReply();
QByteArray upcomingReply();
QByteArray calendarReply();

// Answers every GET of the pages above, as often as asked. Routes scripted before this call
// take precedence.
void serve(FakeHttpServer& server);

} // namespace SampleHierarchy
