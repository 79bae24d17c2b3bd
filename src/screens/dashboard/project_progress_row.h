#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

// A row of the reports' progress chart: a project, its completed share (0 to 1) and its
// figures as the row shows them ("40% (4/10)").
struct ProjectProgressRow {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal progress MEMBER progress)
    Q_PROPERTY(QString figures MEMBER figures)

public:
    QString name;
    QColor color;
    qreal progress = 0;
    QString figures;

    friend bool operator==(const ProjectProgressRow&, const ProjectProgressRow&) = default;
};
