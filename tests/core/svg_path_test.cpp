#include "core/svg_path.h"

#include <QLineF>
#include <QTest>

namespace {

QList<QPointF> elementPoints(const QPainterPath& path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

bool near(QPointF a, QPointF b)
{
    return QLineF(a, b).length() < 0.01;
}

} // namespace

class SvgPathTest : public QObject {
    Q_OBJECT

private slots:
    // Moves and lines in every spelling the grammar allows, and where reading stops.
    void movesAndLines_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("relative line") << "M3 3l18 18" << QList<QPointF>{{3, 3}, {21, 21}};
        QTest::newRow("pairs after a relative move are relative lines") << "m1 1 2 2" << QList<QPointF>{{1, 1}, {3, 3}};
        QTest::newRow("pairs after a move are lines; a second move")
            << "M5 12h14M13 6l6 6-6 6" << QList<QPointF>{{5, 12}, {19, 12}, {13, 6}, {19, 12}, {13, 18}};
        // After a close the pen is back at the start of the subpath.
        QTest::newRow("absolute H and V, close, then relative from the start")
            << "M2 2H10V8h-4v2zl1 1"
            << QList<QPointF>{{2, 2}, {10, 2}, {10, 8}, {6, 8}, {6, 10}, {2, 2}, {2, 2}, {3, 3}};
        QTest::newRow("numbers written tight, exponent, commas")
            << "M.5-1.5L-2e1.5,3,4" << QList<QPointF>{{0.5, -1.5}, {-20, 0.5}, {3, 4}};
        QTest::newRow("a command missing a number ends the path") << "M0 0L5 5L7" << QList<QPointF>{{0, 0}, {5, 5}};
        QTest::newRow("an unknown command ends the path") << "M0 0L5 5X9 9L1 1" << QList<QPointF>{{0, 0}, {5, 5}};
        QTest::newRow("numbers before any command") << "10 10L5 5" << QList<QPointF>{};
        QTest::newRow("empty") << "" << QList<QPointF>{};
    }

    void movesAndLines()
    {
        QFETCH(QString, data);
        QFETCH(QList<QPointF>, points);
        QCOMPARE(elementPoints(svgPathToPainterPath(data)), points);
    }

    // Each arc stays on its circle, ends where it should and goes round the right way.
    void arcsFollowTheirCircle_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QPointF>("halfway");
        QTest::addColumn<QPointF>("end");
        QTest::newRow("half circle over the top") << "M2 12A10 10 0 0 1 22 12" << QPointF(12, 12) << 10.0
                                                  << QPointF(12, 2) << QPointF(22, 12);
        QTest::newRow("relative, flags touching the end point")
            << "M2 12a10 10 0 0120 0" << QPointF(12, 12) << 10.0 << QPointF(12, 2) << QPointF(22, 12);
        QTest::newRow("the same under the bottom") << "M2 12a10 10 0 0 0 20 0" << QPointF(12, 12) << 10.0
                                                   << QPointF(12, 22) << QPointF(22, 12);
        QTest::newRow("three quarters the long way round")
            << "M12 2a10 10 0 1 0 10 10" << QPointF(12, 12) << 10.0 << QPointF(12 - 7.0711, 12 + 7.0711)
            << QPointF(22, 12);
        QTest::newRow("radius too small to reach grows") << "M0 0A1 1 0 0 1 10 0" << QPointF(5, 0) << 5.0
                                                         << QPointF(5, -5) << QPointF(10, 0);
    }

    void arcsFollowTheirCircle()
    {
        QFETCH(QString, data);
        QFETCH(QPointF, centre);
        QFETCH(qreal, radius);
        QFETCH(QPointF, halfway);
        QFETCH(QPointF, end);
        const QPainterPath path = svgPathToPainterPath(data);
        for (int step = 0; step <= 100; ++step) {
            const QPointF point = path.pointAtPercent(step / 100.0);
            QVERIFY2(std::abs(QLineF(centre, point).length() - radius) < 0.03,
                     qPrintable(QStringLiteral("%1, %2 at %3 %").arg(point.x()).arg(point.y()).arg(step)));
        }
        QVERIFY(near(path.currentPosition(), end));
        // Halfway along the arc's angle, which pointAtPercent(0.5) finds on a circle.
        QVERIFY2(QLineF(path.pointAtPercent(0.5), halfway).length() < 0.1,
                 qPrintable(QStringLiteral("%1, %2").arg(path.pointAtPercent(0.5).x()).arg(path.pointAtPercent(0.5).y())));
    }

    // S and T take the mirror of the previous curve's last control point as their first.
    void smoothCurvesMirrorThePreviousControlPoint()
    {
        const QPainterPath cubic = svgPathToPainterPath(u"M0 0C0 10 10 10 10 0S20 -10 20 0");
        QCOMPARE(cubic.elementCount(), 7);
        QVERIFY(near(cubic.elementAt(4), {10, -10}));
        QVERIFY(near(cubic.elementAt(5), {20, -10}));
        QVERIFY(near(cubic.elementAt(6), {20, 0}));

        // Without a curve before, the first control point is the current point.
        const QPainterPath alone = svgPathToPainterPath(u"M0 0L4 0s6 4 6 0");
        QVERIFY(near(alone.elementAt(2), {4, 0}));
        QVERIFY(near(alone.elementAt(3), {10, 4}));

        // Quadratic curves become cubic ones: the mirrored control point (15, -10) shows as
        // the first cubic control point two thirds of the way towards it.
        const QPainterPath quad = svgPathToPainterPath(u"M0 0Q5 10 10 0T20 0");
        QCOMPARE(quad.elementCount(), 7);
        QVERIFY(near(quad.elementAt(4), {10 + 2.0 / 3 * 5, 2.0 / 3 * -10}));
        QVERIFY(near(quad.elementAt(6), {20, 0}));
    }
};

QTEST_MAIN(SvgPathTest)
#include "svg_path_test.moc"
