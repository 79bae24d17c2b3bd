/*
 * Starts 4000 small QML objects through asynchronous incubators that share one controller, then
 * lets the event loop run until all are ready. A zero-interval timer samples the count of ready
 * objects in between, which shows whether the loop got turns while the build was under way.
 */
#include "widgets/frame/sliced_incubation_controller.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

class SlicedIncubationControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Many pieces built asynchronously, as a page's loaders build them, all get built, a
    // slice at a time: the event loop turns while some are built and others are not.
    void buildsAsynchronousObjectsInSlicesBetweenEventLoopTurns()
    {
        // The engine does not own its controller. Declared first, the controller is destroyed
        // after the engine that points to it.
        SlicedIncubationController controller;
        QQmlEngine engine;
        engine.setIncubationController(&controller);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem { Item { width: 10 } Text { text: \"piece\" } }",
                          QUrl(QStringLiteral("qrc:/Piece.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));

        constexpr int kPieces = 4000;
        // An incubator can be neither copied nor moved, so each lives on the heap while the vector
        // grows.
        std::vector<std::unique_ptr<QQmlIncubator>> pieces;
        for (int i = 0; i < kPieces; ++i) {
            pieces.push_back(std::make_unique<QQmlIncubator>(QQmlIncubator::Asynchronous));
            component.create(*pieces.back());
        }
        const auto built = [&] {
            return std::count_if(pieces.cbegin(), pieces.cend(), [](const auto& piece) { return piece->isReady(); });
        };
        QCOMPARE(built(), 0);

        int turnsDuringTheBuild = 0;
        QTimer turn;
        turn.setInterval(0);
        connect(&turn, &QTimer::timeout, this, [&] {
            const auto done = built();
            // Ticks before the first object or after the last prove nothing about slicing, so only
            // a partial count is taken.
            if (done > 0 && done < kPieces)
                ++turnsDuringTheBuild;
        });
        turn.start();

        QTRY_COMPARE_WITH_TIMEOUT(built(), kPieces, 10'000);
        QVERIFY2(turnsDuringTheBuild >= 2, "the build held the event loop from start to end");
        QCOMPARE(controller.incubatingObjectCount(), 0);
        // A ready object belongs to the caller; destroying its incubator would not delete it.
        for (const auto& piece : pieces)
            delete piece->object();
    }
};

QTEST_MAIN(SlicedIncubationControllerTest)
#include "sliced_incubation_controller_test.moc"
