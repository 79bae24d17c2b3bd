#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The ring of a progress percentage: a faint full circle in `color`, and over it the arc of
// `progress` percent in `color`, clockwise from 12 o'clock with round ends. One painted item
// where a shape would take five objects: list rows show one each.
class ProgressArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)

public:
    // The opacity of the full circle under the arc.
    static constexpr qreal kTrackOpacity = 0.2;

    explicit ProgressArc(QQuickItem* parent = nullptr);

    int progress() const { return m_progress; }
    void setProgress(int progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal thickness() const { return m_thickness; }
    void setThickness(qreal thickness);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void colorChanged();
    void thicknessChanged();

private:
    int m_progress = 0;
    QColor m_color = Qt::black;
    qreal m_thickness = 3.5;
};
