#include "widgets/frame/spinner_arc.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

constexpr qreal kShortest = 10;
constexpr qreal kLongest = 270;
// The tail advances by kLongest - kShortest per cycle; the turn adds what brings the total
// to two full turns, so that the next cycle starts where this one ends.
constexpr qreal kTurn = 720 - (kLongest - kShortest);

} // namespace

SpinnerArc::Sweep SpinnerArc::sweepAt(qreal phase)
{
    static const QEasingCurve ease(QEasingCurve::InOutCubic);
    const qreal t = phase - std::floor(phase);
    const qreal growth = kLongest - kShortest;
    // First half: the head runs ahead; second half: the tail catches up.
    const qreal head = t < 0.5 ? kShortest + growth * ease.valueForProgress(2 * t) : kLongest;
    const qreal tail = t < 0.5 ? 0 : growth * ease.valueForProgress(2 * t - 1);
    const qreal turn = kTurn * t;
    return Sweep{std::fmod(tail + turn, 360), head - tail};
}

SpinnerArc::SpinnerArc(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SpinnerArc::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SpinnerArc::setStrokeWidth(qreal width)
{
    if (qFuzzyCompare(width, m_strokeWidth))
        return;
    m_strokeWidth = width;
    update();
    emit strokeWidthChanged();
}

void SpinnerArc::setPhase(qreal phase)
{
    if (qFuzzyCompare(phase, m_phase))
        return;
    m_phase = phase;
    update();
    emit phaseChanged();
}

void SpinnerArc::paint(QPainter* painter)
{
    const qreal side = std::min(width(), height()) - m_strokeWidth;
    if (side <= 0)
        return;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    QPen pen(m_color, m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    // QPainter counts angles anticlockwise from 3 o'clock, in sixteenths of a degree.
    const Sweep sweep = sweepAt(m_phase);
    painter->drawArc(circle, qRound((90 - sweep.start) * 16), qRound(-sweep.length * 16));
}
