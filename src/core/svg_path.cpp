/*
 * Turns SVG path text into a QPainterPath in one pass. The loop takes a command letter, or repeats
 * the last one when numbers follow, reads its arguments through Reader and appends to the path.
 * The pen position, the start of the subpath and the last control points carry over from one
 * command to the next, since relative and smooth commands build on them. A command's arguments are
 * all read before it draws, so a failed read returns the path with complete segments only. Arcs go
 * through arcTo, which turns them into cubic curves.
 */
#include "core/svg_path.h"

#include <QPointF>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Walks the path data: command letters, numbers and the one-digit flags of an arc.
class Reader {
public:
    explicit Reader(QStringView data) : m_data(data) {}

    // Spaces and commas count alike and in any number, so "1,2", "1 2" and "1 , 2" read the same.
    void skipSeparators()
    {
        while (m_at < m_data.size() && (m_data[m_at].isSpace() || m_data[m_at] == u','))
            ++m_at;
    }

    bool atEnd()
    {
        skipSeparators();
        return m_at >= m_data.size();
    }

    // The next command letter, if a letter comes next.
    std::optional<QChar> command()
    {
        skipSeparators();
        if (m_at < m_data.size() && m_data[m_at].isLetter())
            return m_data[m_at++];
        return std::nullopt;
    }

    // Scans the longest run that forms a number, then converts just that slice. The scan ends
    // where a second sign or point begins, so "1-2" gives 1 and -2, and "1.5.5" gives 1.5 and 0.5.
    // On failure the position returns to the start of the number.
    std::optional<qreal> number()
    {
        skipSeparators();
        const qsizetype start = m_at;
        if (m_at < m_data.size() && (m_data[m_at] == u'-' || m_data[m_at] == u'+'))
            ++m_at;
        bool digits = false;
        while (m_at < m_data.size() && m_data[m_at].isDigit()) {
            ++m_at;
            digits = true;
        }
        if (m_at < m_data.size() && m_data[m_at] == u'.') {
            ++m_at;
            while (m_at < m_data.size() && m_data[m_at].isDigit()) {
                ++m_at;
                digits = true;
            }
        }
        // A sign or point alone is no number; at least one digit must stand on either side of the
        // point.
        if (!digits) {
            m_at = start;
            return std::nullopt;
        }
        // The exponent is taken only when a digit follows it. Otherwise the "e" stays unread and
        // the digits before it still count as the number.
        if (m_at < m_data.size() && (m_data[m_at] == u'e' || m_data[m_at] == u'E')) {
            qsizetype exponent = m_at + 1;
            if (exponent < m_data.size() && (m_data[exponent] == u'-' || m_data[exponent] == u'+'))
                ++exponent;
            if (exponent < m_data.size() && m_data[exponent].isDigit()) {
                m_at = exponent;
                while (m_at < m_data.size() && m_data[m_at].isDigit())
                    ++m_at;
            }
        }
        bool ok = false;
        const qreal value = m_data.sliced(start, m_at - start).toDouble(&ok);
        if (!ok) {
            m_at = start;
            return std::nullopt;
        }
        return value;
    }

    // An arc's flag: a single 0 or 1, which may touch what follows ("a1 1 0 011 1").
    std::optional<bool> flag()
    {
        // number() would take "011" as one value, so flags are read one character at a time: "011"
        // gives 0, then 1, and leaves 1 for the x coordinate.
        skipSeparators();
        if (m_at < m_data.size() && (m_data[m_at] == u'0' || m_data[m_at] == u'1'))
            return m_data[m_at++] == u'1';
        return std::nullopt;
    }

private:
    QStringView m_data;
    qsizetype m_at = 0;
};

// An elliptical arc from `from` to `to`, as cubic curves of at most a quarter turn each
// (its centre found from the two end points, the radii and the two flags, as SVG defines an arc).
void arcTo(QPainterPath& path, QPointF from, qreal rx, qreal ry, qreal rotationDegrees, bool largeArc, bool sweep,
           QPointF to)
{
    // With equal end points the centre cannot be determined, so nothing is drawn.
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // A zero radius would be divided by below; the arc becomes a straight line instead.
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const qreal phi = rotationDegrees * std::numbers::pi / 180;
    const qreal cosPhi = std::cos(phi);
    const qreal sinPhi = std::sin(phi);
    const qreal dx = (from.x() - to.x()) / 2;
    const qreal dy = (from.y() - to.y()) / 2;
    // Half the chord, turned back by phi so that the ellipse's axes lie along x and y. In this
    // frame the start point is (x1, y1) and the end point (-x1, -y1).
    const qreal x1 = cosPhi * dx + sinPhi * dy;
    const qreal y1 = -sinPhi * dx + cosPhi * dy;
    // Radii too small to reach the end point grow just enough.
    const qreal reach = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // For radii of 1 and a chord from (0, 0) to (4, 0), x1 is -2 and reach is 4, so both radii
    // double to 2 and the chord becomes the diameter. Scaling both alike keeps the ellipse's
    // shape.
    if (reach > 1) {
        rx *= std::sqrt(reach);
        ry *= std::sqrt(reach);
    }
    const qreal numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const qreal denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the radii have grown, the numerator should be 0 but rounding can leave it just below;
    // the max keeps the square root from giving NaN.
    qreal factor = denominator == 0 ? 0 : std::sqrt(std::max<qreal>(0, numerator / denominator));
    // Two ellipses pass through both points, with centres on opposite sides of the chord; the
    // flags choose one. From (1, 0) to (0, 1) with radii 1, largeArc false and sweep true, factor
    // stays 1 and the centre is (0, 0).
    if (largeArc == sweep)
        factor = -factor;
    const qreal cx1 = factor * rx * y1 / ry;
    const qreal cy1 = -factor * ry * x1 / rx;
    const QPointF centre(cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2,
                         sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2);

    // The signed angle from u to v, between -pi and pi. The atan2 of cross and dot product needs
    // no unit vectors.
    const auto angle = [](qreal ux, qreal uy, qreal vx, qreal vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const qreal startAngle = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    qreal sweepAngle = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The angle found may run the wrong way round; a full turn is added or taken off so that its
    // sign agrees with sweep, positive when sweep is set.
    if (!sweep && sweepAngle > 0)
        sweepAngle -= 2 * std::numbers::pi;
    else if (sweep && sweepAngle < 0)
        sweepAngle += 2 * std::numbers::pi;

    // Each piece on the unit circle, then stretched, turned and moved onto the ellipse.
    QTransform toEllipse;
    // QTransform applies the call made last first, so a point is scaled, then rotated, then moved.
    // Another order would skew or misplace the arc.
    toEllipse.translate(centre.x(), centre.y());
    toEllipse.rotateRadians(phi);
    toEllipse.scale(rx, ry);
    // The small subtraction absorbs rounding: a half turn that comes out a hair above 2 quarters
    // still gives 2 pieces, not 3.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweepAngle) / (std::numbers::pi / 2) - 1e-9)));
    const qreal step = sweepAngle / pieces;
    // Distance of the control points along the tangents that makes a cubic follow the unit circle;
    // about 0.5523 for a quarter turn. It is negative when step is, which turns the handles round
    // as needed.
    const qreal handle = 4.0 / 3.0 * std::tan(step / 4);
    qreal theta = startAngle;
    for (int i = 0; i < pieces; ++i) {
        const qreal next = theta + step;
        const QPointF c1(std::cos(theta) - handle * std::sin(theta), std::sin(theta) + handle * std::cos(theta));
        const QPointF c2(std::cos(next) + handle * std::sin(next), std::sin(next) - handle * std::cos(next));
        // The last piece ends on the given point itself, so rounding leaves no gap before the next
        // segment.
        const QPointF end = i == pieces - 1 ? to : toEllipse.map(QPointF(std::cos(next), std::sin(next)));
        path.cubicTo(toEllipse.map(c1), toEllipse.map(c2), end);
        theta = next;
    }
}

} // namespace

QPainterPath svgPathToPainterPath(QStringView data)
{
    QPainterPath path;
    Reader reader(data);
    QPointF current;
    QPointF subpathStart;
    // The last control point of the previous curve, mirrored by the smooth curves.
    QPointF lastCubicControl;
    QPointF lastQuadControl;
    QChar previous;
    QChar command;

    while (!reader.atEnd()) {
        // Without a new letter the old command runs again on the next numbers. Z must not repeat:
        // it reads nothing, so the loop would never advance.
        if (const auto letter = reader.command())
            command = *letter;
        else if (command.isNull() || command == u'z' || command == u'Z')
            break; // numbers with no command to repeat
        const bool relative = command.isLower();
        const QPointF origin = relative ? current : QPointF();
        const auto point = [&]() -> std::optional<QPointF> {
            const auto x = reader.number();
            const auto y = x ? reader.number() : std::nullopt;
            if (!y)
                return std::nullopt;
            return origin + QPointF(*x, *y);
        };
        // A curve's first control point: read (C, Q), or the mirror of the previous curve's
        // last one when a curve of the same kind came just before (S, T), else the pen.
        const auto firstControl = [&](bool read, QStringView sameKind, QPointF last) -> std::optional<QPointF> {
            if (read)
                return point();
            // The mirror of last through the pen is 2 * current - last: with the pen at (4, 4) and
            // last at (3, 2) it is (5, 6).
            return sameKind.contains(previous) ? 2 * current - last : current;
        };

        switch (command.toLower().unicode()) {
        case 'm': {
            const auto to = point();
            if (!to)
                return path;
            path.moveTo(*to);
            current = subpathStart = *to;
            // Further pairs after a move are lines.
            command = relative ? QChar(u'l') : QChar(u'L');
            break;
        }
        case 'l': {
            const auto to = point();
            if (!to)
                return path;
            path.lineTo(*to);
            current = *to;
            break;
        }
        case 'h':
        case 'v': {
            // One coordinate changes, the other stays.
            const auto value = reader.number();
            if (!value)
                return path;
            // A reference into current, so the assignment moves the pen before lineTo reads it.
            // With the pen at (3, 3), "h2" draws to (5, 3) and "H2" to (2, 3).
            qreal& changed = command.toLower() == u'h' ? current.rx() : current.ry();
            changed = *value + (relative ? changed : 0);
            path.lineTo(current);
            break;
        }
        case 'c':
        case 's': {
            const auto c1 = firstControl(command.toLower() == u'c', u"CcSs", lastCubicControl);
            const auto c2 = c1 ? point() : std::nullopt;
            const auto to = c2 ? point() : std::nullopt;
            if (!to)
                return path;
            path.cubicTo(*c1, *c2, *to);
            lastCubicControl = *c2;
            current = *to;
            break;
        }
        case 'q':
        case 't': {
            const auto control = firstControl(command.toLower() == u'q', u"QqTt", lastQuadControl);
            const auto to = control ? point() : std::nullopt;
            if (!to)
                return path;
            path.quadTo(*control, *to);
            // For T this stores the mirrored point, so a chain of T commands keeps mirroring from
            // one curve to the next.
            lastQuadControl = *control;
            current = *to;
            break;
        }
        case 'a': {
            const auto rx = reader.number();
            const auto ry = rx ? reader.number() : std::nullopt;
            const auto rotation = ry ? reader.number() : std::nullopt;
            const auto largeArc = rotation ? reader.flag() : std::nullopt;
            const auto sweep = largeArc ? reader.flag() : std::nullopt;
            const auto to = sweep ? point() : std::nullopt;
            if (!to)
                return path;
            arcTo(path, current, *rx, *ry, *rotation, *largeArc, *sweep, *to);
            current = *to;
            break;
        }
        case 'z':
            path.closeSubpath();
            // Relative commands after Z count from the subpath's start: after "M3 3h4z", "m1 1"
            // moves to (4, 4), not (8, 4).
            current = subpathStart;
            break;
        default:
            return path;
        }
        previous = command;
    }
    return path;
}
