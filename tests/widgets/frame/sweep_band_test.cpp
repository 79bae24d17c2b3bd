/*
 * Compares a grab of a live SweepBand with the same shape painted by QPainter, pixel by pixel, for
 * several phases and colours. Both are drawn over black and held as RGB32, so differences of
 * opacity show up as differences of brightness.
 */
#include "support/quick_window_fixture.h"
#include "widgets/frame/sweep_band.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

// The sweeping band of the placeholders, drawn from images, must look like what it replaces:
// a rounded rectangle filled with a gradient from nothing to its colour and back, one band
// wide, starting at phase × width.
class SweepBandTest : public QObject {
    Q_OBJECT

    static constexpr QSize kBand{240, 60};
    // The QML text of the test repeats this radius as a literal 16; the two must change together.
    static constexpr qreal kRadius = 16;

    static QImage reference(qreal phase, const QColor& color)
    {
        QImage image(kBand, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // At phase 0.5 the gradient runs from x = 120 to 360, with its peak at 240, the right
        // edge, so only the rising half shows. Left of its start it stays transparent.
        QLinearGradient gradient(phase * kBand.width(), 0, (phase + 1) * kBand.width(), 0);
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(0.5, color);
        gradient.setColorAt(1, Qt::transparent);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), kBand), kRadius, kRadius);
        painter.fillPath(shape, gradient);
        return image;
    }

private slots:
    void looksLikeTheRoundedGradientAtEveryPhase_data()
    {
        QTest::addColumn<qreal>("phase");
        QTest::addColumn<QColor>("color");
        QTest::newRow("start, light") << 0.0 << QColor(255, 255, 255, 128);
        // 0.03 × 240 puts the start at x = 7.2, inside the 16-pixel rounded corner, where the
        // gradient and the curved edge meet.
        QTest::newRow("past the left end") << 0.03 << QColor(255, 255, 255, 128);
        QTest::newRow("middle over the right end") << 0.5 << QColor(255, 255, 255, 128);
        QTest::newRow("leaving") << 0.9 << QColor(255, 255, 255, 128);
        QTest::newRow("dark") << 0.35 << QColor(255, 255, 255, 13);
        // Three unequal channels at full opacity: swapped channels, which the white rows cannot
        // reveal, would show here.
        QTest::newRow("coloured") << 0.2 << QColor(40, 200, 120, 255);
    }

    void looksLikeTheRoundedGradientAtEveryPhase()
    {
        QFETCH(qreal, phase);
        QFETCH(QColor, color);
        // The window is exactly as large as the band, so a pixel of the grab and the reference
        // pixel at the same coordinates show the same point, provided one window unit is one
        // pixel.
        QuickWindowFixture ui(kBand);
        QQuickItem* root = ui.show("Rectangle { color: 'black'; SweepBand { objectName: 'band'; anchors.fill: parent; "
                                   "radius: 16 } }");
        QVERIFY(root);
        auto* band = root->findChild<SweepBand*>(QStringLiteral("band"));
        QVERIFY(band);
        band->setColor(color);
        band->setPhase(phase);
        QTest::qWait(50);
        const QImage shot = ui.window.grabWindow().convertToFormat(QImage::Format_RGB32);
        const QImage wanted = reference(phase, color);

        int worst = 0;
        // Starts at (0, 0), a valid pixel, so the failure message can be built even when no pixel
        // differs.
        QPoint where;
        for (int y = 0; y < kBand.height(); ++y) {
            for (int x = 0; x < kBand.width(); ++x) {
                const QRgb a = shot.pixel(x, y);
                const QRgb b = wanted.pixel(x, y);
                // The largest channel difference counts, not the sum: 4, 4 and 4 make 4, which is
                // within the limit of 6.
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b))});
                if (difference > worst) {
                    worst = difference;
                    where = {x, y};
                }
            }
        }
        QVERIFY2(worst <= 6, qPrintable(QStringLiteral("off by %1 at (%2, %3): %4 instead of %5")
                                            .arg(worst)
                                            .arg(where.x())
                                            .arg(where.y())
                                            .arg(QColor(shot.pixel(where)).name(), QColor(wanted.pixel(where)).name())));
    }
};

QTEST_MAIN(SweepBandTest)
#include "sweep_band_test.moc"
