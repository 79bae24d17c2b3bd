#pragma once

#include "platform/clock.h"
#include "screens/dashboard/project_list_model.h"
#include "screens/dashboard/project_list_view_model.h"
#include "services/change_feed.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "shell/navigator.h"
#include "shell/toast_service.h"

// One signed-in device showing the project list and following the change feed, its requests
// going through `server`.
struct ProjectListDevice {
    ProjectListDevice(const QUrl& server, const QString& token) : api(&http, server), feed(server)
    {
        api.setChangeFeed(&feed);
        api.setApiToken(token);
        page.setServices({.api = &api, .repository = &repository, .toasts = &toasts, .navigator = &navigator});
        page.followChanges(&feed);
    }

    // The name of the first project the list shows; empty while it shows none.
    QString firstName() const
    {
        const QAbstractItemModel* rows = page.projects();
        return rows->rowCount() > 0 ? rows->index(0, 0).data(ProjectListModel::NameRole).toString() : QString();
    }

    HttpExchange http;
    ProjectApiService api;
    ChangeFeed feed;
    ManualClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    HierarchyRepository repository{&api, clock, QString()};
    ToastService toasts;
    Navigator navigator{Routes::Dashboard};
    ProjectListViewModel page;
};
