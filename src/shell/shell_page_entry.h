#pragma once

#include <QMetaType>
#include <QString>

// A page as the navigation rail lists it: its position, its group, its icon, its label
// (translation key and French fallback) and the route the page host loads.
struct ShellPageEntry {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(int group MEMBER group)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString fallback MEMBER fallback)
    Q_PROPERTY(int route MEMBER route)

public:
    int index = 0;
    int group = 0;
    QString icon;
    QString key;
    QString fallback;
    int route = 0;

    friend bool operator==(const ShellPageEntry&, const ShellPageEntry&) = default;
};
