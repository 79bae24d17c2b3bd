// A bare Qt Quick Controls window, the yardstick of startup_bench.sh. With
// --exit-after-first-frame it prints "first frame" as its first frame is swapped and quits,
// like plenora does.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 1280
            height: 800
            visible: false
            title: "Bare"
            Label { anchors.centerIn: parent; text: "Bare Qt Quick Controls window" }
        }
    )");
    // An empty list means the QML failed to load; calling first() on it would be invalid, so it is
    // checked before.
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    if (app.arguments().contains(QStringLiteral("--exit-after-first-frame"))) {
        // The window starts invisible, so this connection is in place before any frame can be
        // swapped.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [] {
                // The signal comes with every frame and, through the direct connection, may run on
                // the render thread. The atomic exchange lets only the first call pass.
                static std::atomic_bool reported = false;
                if (reported.exchange(true))
                    return;
                std::fputs("first frame\n", stdout);
                std::fflush(stdout);
                // Queued, so that quit() runs on the application's thread.
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    window->show();
    return app.exec();
}
