#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The arc of the circular progress indicator at one moment of its cycle. Over a cycle
// (`phase` from 0 to 1) the arc grows from a short stroke to three quarters of the circle,
// then its tail catches up, while the whole arc turns; the end of a cycle matches the
// start of the next, so a looping animation of `phase` runs without a jump.
class SpinnerArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    // Where the arc lies at `phase`, in degrees clockwise from 12 o'clock: its tail and its
    // length.
    struct Sweep {
        qreal start = 0;
        qreal length = 0;
    };
    static Sweep sweepAt(qreal phase);

    explicit SpinnerArc(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    qreal phase() const { return m_phase; }
    void setPhase(qreal phase);

    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void strokeWidthChanged();
    void phaseChanged();

private:
    QColor m_color = Qt::white;
    qreal m_strokeWidth = 3;
    qreal m_phase = 0;
};
