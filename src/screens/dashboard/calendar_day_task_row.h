#pragma once

#include <QMetaType>
#include <QString>

// A task of the day the dashboard's calendar has selected: its name, whether it is done, and
// what a screen reader says of it ("Maquettes, en attente").
struct CalendarDayTaskRow {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool completed MEMBER completed)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)

public:
    QString name;
    bool completed = false;
    QString accessibleName;

    friend bool operator==(const CalendarDayTaskRow&, const CalendarDayTaskRow&) = default;
};
