#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

// A bar of the reports' task-volume chart: a project, its number of tasks and the height of
// its bar.
struct ProjectVolumeBar {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qint64 total MEMBER total)
    Q_PROPERTY(qreal barHeight MEMBER barHeight)

public:
    QString name;
    QColor color;
    qint64 total = 0;
    qreal barHeight = 0;

    friend bool operator==(const ProjectVolumeBar&, const ProjectVolumeBar&) = default;
};
