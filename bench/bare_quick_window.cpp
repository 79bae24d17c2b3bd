// A bare Qt Quick Controls window, the yardstick of startup_bench.sh. With
// --exit-after-first-frame it prints "first frame" once its first frame is on screen and
// quits, like plenora does.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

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
    if (app.arguments().contains(QStringLiteral("--exit-after-first-frame"))) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [] {
                std::fputs("first frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
    window->show();
    return app.exec();
}
