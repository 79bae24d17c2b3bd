#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

// A figure card of the home page: its title, the figure as shown, its icon and colour, and
// the line under the figure.
struct StatCardRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QColor accent MEMBER accent)
    Q_PROPERTY(QString subtitle MEMBER subtitle)

public:
    QString title;
    QString value;
    QString icon;
    QColor accent;
    QString subtitle;

    friend bool operator==(const StatCardRow&, const StatCardRow&) = default;
};
