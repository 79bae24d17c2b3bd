// A bare Qt Quick Controls window, the yardstick of startup_bench.sh. With
// --exit-after-first-frame it prints "first frame" as its first frame is swapped and quits;
// with --report-start-up it prints "first frame" and "page ready" then (its only page is
// ready with its first frame) and runs on, like plenora does.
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
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    const bool quit = app.arguments().contains(QStringLiteral("--exit-after-first-frame"));
    if (quit || app.arguments().contains(QStringLiteral("--report-start-up"))) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [quit] {
                static std::atomic_bool reported = false;
                if (reported.exchange(true))
                    return;
                std::fputs(quit ? "first frame\n" : "first frame\npage ready Bare\n", stdout);
                std::fflush(stdout);
                if (quit)
                    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                              Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    window->show();
    return app.exec();
}
