/*
 * Checks the arc's geometry as a plain function of the phase, then the animation that drives the
 * phase. The geometry tests call the static sweepAt() and need no window; the last test shows a
 * real Spinner and reads its phase as time passes.
 */
#include "support/quick_window_fixture.h"
#include "widgets/frame/spinner_arc.h"

#include <QGuiApplication>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cmath>

// Refers to the statically linked QML plugin so that the linker keeps it and the engine can find
// its types.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

// The arc's path over one cycle of the progress indicator, and its animation.
class SpinnerArcTest : public QObject {
    Q_OBJECT

private slots:
    void theArcGrowsThenShrinks_data()
    {
        QTest::addColumn<qreal>("phase");
        QTest::addColumn<qreal>("length");
        QTest::newRow("start: a short stroke") << 0.0 << 10.0;
        QTest::newRow("half: three quarters") << 0.5 << 270.0;
        QTest::newRow("end: short again") << 0.999999 << 10.0;
    }

    void theArcGrowsThenShrinks()
    {
        QFETCH(qreal, phase);
        QFETCH(qreal, length);
        QVERIFY(std::abs(SpinnerArc::sweepAt(phase).length - length) < 0.01);
    }

    // A looping animation restarts the phase at 0: the arc must be where the cycle left it.
    void oneCycleEndsWhereTheNextBegins()
    {
        const SpinnerArc::Sweep end = SpinnerArc::sweepAt(1.0 - 1e-9);
        const SpinnerArc::Sweep start = SpinnerArc::sweepAt(0.0);
        // Brings the gap to the nearest whole turn: a start of 720 against 0 gives 0, and 359.995
        // gives -0.005, where a plain subtraction would report almost a full circle.
        const qreal startGap = std::remainder(end.start - start.start, 360.0);
        QVERIFY2(std::abs(startGap) < 0.01, qPrintable(QString::number(startGap)));
        QVERIFY(std::abs(end.length - start.length) < 0.01);
    }

    // No frame-to-frame jump anywhere in the cycle, and the arc always shows and never closes.
    void theArcMovesSmoothly()
    {
        SpinnerArc::Sweep previous = SpinnerArc::sweepAt(0);
        for (int step = 1; step <= 1000; ++step) {
            const SpinnerArc::Sweep now = SpinnerArc::sweepAt(step / 1000.0);
            // The start is an angle and may wrap, so its step is taken modulo 360; the length is
            // compared as it is. Growing from 10 to 270 over 500 steps averages 0.52 degrees a
            // step, so a limit of 5 leaves room for easing but catches a jump.
            QVERIFY(std::abs(std::remainder(now.start - previous.start, 360.0)) < 5);
            QVERIFY(std::abs(now.length - previous.length) < 5);
            QVERIFY(now.length >= 10 - 1e-9 && now.length <= 270 + 1e-9);
            previous = now;
        }
    }

    void theIndicatorTurnsOnlyWhileRunningAndVisible()
    {
        QuickWindowFixture ui({200, 200});
        auto* spinner = qobject_cast<SpinnerArc*>(ui.show("Spinner {}"));
        QVERIFY(spinner);
        const qreal start = spinner->phase();
        QTRY_VERIFY(spinner->phase() != start);

        spinner->setProperty("running", false);
        const qreal stopped = spinner->phase();
        QTest::qWait(100);
        QCOMPARE(spinner->phase(), stopped);

        spinner->setProperty("running", true);
        // Waits for the phase to move again, otherwise the check on the hidden spinner would also
        // pass for one that had never restarted.
        QTRY_VERIFY(spinner->phase() != stopped);
        spinner->setVisible(false);
        const qreal hidden = spinner->phase();
        QTest::qWait(100);
        QCOMPARE(spinner->phase(), hidden);
    }
};

QTEST_MAIN(SpinnerArcTest)
#include "spinner_arc_test.moc"
