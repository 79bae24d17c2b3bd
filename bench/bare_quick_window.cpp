// A bare Qt Quick Controls window, the yardstick of startup_bench.sh. With
// --exit-after-first-frame it quits once its first frame is on screen, like plenora does.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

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
            visible: true
            title: "Bare"
            Label { anchors.centerIn: parent; text: "Bare Qt Quick Controls window" }
        }
    )");
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    if (app.arguments().contains(QStringLiteral("--exit-after-first-frame")))
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
