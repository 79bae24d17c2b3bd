#pragma once

#include "shell/routes.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The page frame pushed over the shell: its name and breadcrumbs, and the detail page it
// builds inside itself, if any, with that page's own arguments.
struct DetailFrameArguments {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QStringList breadcrumbs MEMBER breadcrumbs)
    Q_PROPERTY(int detailRoute READ detailRouteIndex)
    Q_PROPERTY(QVariant detailArguments MEMBER detailArguments)

public:
    QString name;
    QStringList breadcrumbs;
    std::optional<Routes::Route> detailRoute;
    QVariant detailArguments;

    // The page frame's own form of the route: -1 for none.
    int detailRouteIndex() const { return detailRoute ? *detailRoute : -1; }
};
