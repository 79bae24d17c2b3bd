#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

// A project of the home page's progress card: its name (or the fallback), its colour and its
// progress in whole percent.
struct DashboardProjectRow {
    Q_GADGET
    Q_PROPERTY(qint64 itemId MEMBER itemId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor accent MEMBER accent)
    Q_PROPERTY(int progress MEMBER progress)

public:
    qint64 itemId = 0;
    QString name;
    QColor accent;
    int progress = 0;

    friend bool operator==(const DashboardProjectRow&, const DashboardProjectRow&) = default;
};
