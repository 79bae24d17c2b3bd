/*
 * Paints the ring straight into a small transparent image, without a window or a scene, and judges
 * it by the alpha of single pixels. Each row names a progress and the angles at which the ring
 * should be fully opaque or only faint.
 */
#include "widgets/frame/progress_arc.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

// The ring: the faint full circle and, over it, the arc of the progress from 12 o'clock.
class ProgressArcTest : public QObject {
    Q_OBJECT

    static QImage painted(int progress)
    {
        ProgressArc arc;
        arc.setSize({40, 40});
        arc.setThickness(4);
        arc.setColor(QColor(0, 0, 255));
        arc.setProgress(progress);
        // Starting from full transparency, the alpha read later comes from the ring alone.
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        arc.paint(&painter);
        return image;
    }

    // The alpha on the ring's middle line at `degrees` clockwise from 12 o'clock.
    static int alphaAt(const QImage& image, qreal degrees)
    {
        const qreal radians = qDegreesToRadians(degrees);
        // Half of the size less the thickness, 18 here; the numbers must match those set in
        // painted(), or the samples miss the ring's middle.
        const qreal radius = (40 - 4) / 2.0;
        const int x = qFloor(20 + radius * std::sin(radians));
        // Image rows grow downwards, hence the minus. At 45 degrees the sample is pixel (32, 7).
        const int y = qFloor(20 - radius * std::cos(radians));
        return qAlpha(image.pixel(x, y));
    }

private slots:
    void theArcCoversItsShareOfTheCircleClockwiseFromTheTop_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<qreal>("covered");
        // Both angles are in degrees, and -1 means there is nothing to sample.
        QTest::addColumn<qreal>("faint");
        QTest::newRow("none") << 0 << -1.0 << 90.0;
        // 25 percent ends at 90 degrees, so 45 lies on the arc and 135 beyond it.
        QTest::newRow("a quarter") << 25 << 45.0 << 135.0;
        QTest::newRow("three quarters") << 75 << 225.0 << 315.0;
        // A progress of 140 is drawn as a full ring, leaving no faint part to sample.
        QTest::newRow("past the end is full") << 140 << 315.0 << -1.0;
    }

    void theArcCoversItsShareOfTheCircleClockwiseFromTheTop()
    {
        QFETCH(int, progress);
        QFETCH(qreal, covered);
        QFETCH(qreal, faint);
        const QImage image = painted(progress);
        const int trackAlpha = qRound(255 * ProgressArc::kTrackOpacity);
        if (covered >= 0)
            QCOMPARE(alphaAt(image, covered), 255);
        if (faint >= 0)
            QVERIFY2(std::abs(alphaAt(image, faint) - trackAlpha) <= 2, qPrintable(QString::number(alphaAt(image, faint))));
        // Anticlockwise from the top is never covered short of a full ring.
        if (progress < 100)
            QVERIFY(alphaAt(image, 350) < 255);
    }
};

QTEST_MAIN(ProgressArcTest)
#include "progress_arc_test.moc"
