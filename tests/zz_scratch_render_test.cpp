/*
 * Renders a QML snippet from the command line into an image file. The arguments are the snippet,
 * the width, the height and the output path; the environment variables DARK and EN, set to 1,
 * choose the dark theme and English. It exits with 2 if arguments are missing and with 1 if the
 * snippet cannot be created.
 */
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include "support/registry_fixture.h"
#include "providers/theme_provider.h"
#include "providers/locale_notifier.h"
#include "providers/theme_data_provider.h"
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)
int main(int argc, char** argv)
{
    // Has to come before the first window is created. The software renderer needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QFont f("Roboto"); app.setFont(f);
    // Counted after the application object exists, because that removes Qt's own options from argc
    // and argv.
    if (argc < 5) return 2;
    RegistryFixture reg;
    // Seeded before the engine is attached and the snippet created, so the first frame already has
    // the chosen theme and language.
    if (qgetenv("DARK")=="1") reg.preferences->seed("plenora_is_dark_mode", true);
    if (qgetenv("EN")=="1") reg.preferences->seed("plenora_locale", QString("en"));
    reg.context.themeDataProvider()->setTransitionDuration(0);
    QQmlEngine engine;
    reg.context.attachTo(&engine);
    engine.addImportPath("qrc:/qt/qml");
    QQuickWindow window;
    window.resize(QString(argv[2]).toInt(), QString(argv[3]).toInt());
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Plenora\n") + argv[1], QUrl("qrc:/scratch.qml"));
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) { qWarning() << component.errors(); return 1; }
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    window.show();
    // Runs the event loop so that pending loads and the first frames can complete before the grab.
    QTest::qWait(400);
    window.grabWindow().save(argv[4]);
    return 0;
}
