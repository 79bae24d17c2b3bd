#include "app/app_context.h"
#include "platform/memory_preference_store.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    PlatformAdapters adapters;
    adapters.preferences = std::make_shared<MemoryPreferenceStore>();
    adapters.clock = std::make_shared<SystemClock>();
    AppContext context(std::move(adapters));

    QQmlApplicationEngine engine;
    context.attachTo(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Plenora/PlenoraApp.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
