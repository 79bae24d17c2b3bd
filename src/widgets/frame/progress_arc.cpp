/*
 * Draws a progress ring with QPainter: a faint full circle, then the arc over it. Each setter that
 * changes a value schedules a repaint and then emits its signal.
 */
#include "widgets/frame/progress_arc.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

ProgressArc::ProgressArc(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ProgressArc::setProgress(int progress)
{
    // Clamped before the comparison, so 150 set while at 100 changes nothing.
    progress = std::clamp(progress, 0, 100);
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
    emit progressChanged();
}

void ProgressArc::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void ProgressArc::setThickness(qreal thickness)
{
    if (qFuzzyCompare(thickness, m_thickness))
        return;
    m_thickness = thickness;
    update();
    emit thicknessChanged();
}

void ProgressArc::paint(QPainter* painter)
{
    // Half the stroke falls outside the circle: a side of 40 with a thickness of 3.5 leaves a
    // diameter of 36.5.
    const qreal side = std::min(width(), height()) - m_thickness;
    if (side <= 0)
        return;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    QColor track = m_color;
    track.setAlphaF(track.alphaF() * kTrackOpacity);
    painter->setPen(QPen(track, m_thickness));
    painter->drawEllipse(circle);
    // At zero, the round caps would still leave a dot.
    if (m_progress == 0)
        return;
    QPen pen(m_color, m_thickness);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    // QPainter counts angles anticlockwise from 3 o'clock, in sixteenths of a degree.
    painter->drawArc(circle, 90 * 16, qRound(-3.6 * m_progress * 16));
}
