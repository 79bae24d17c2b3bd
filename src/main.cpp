/*
 * Parses the command line, then either ends with the exit code of a report or starts the
 * application on its platform adapters and runs the event loop.
 */
#include "app/app_startup.h"
#include "app/command_line.h"
#include "app/platform_setup.h"

#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin must be referenced here, or its types are not registered.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

int main(int argc, char* argv[])
{
    AppStartup::configureApplication();
    const QString serverFromEnvironment = qEnvironmentVariable("PLENORA_SERVER_URL");
    // The help and the version need no window system.
    const QStringList arguments = CommandLine::arguments(argc, argv);
    if (CommandLine::asksForInformation(arguments))
        return CommandLine::parse(arguments, serverFromEnvironment).report();

    // The application object takes Qt's own options (-platform, ...) off the command line.
    QGuiApplication app(argc, argv);
    const CommandLine command = CommandLine::parse(app.arguments(), serverFromEnvironment);
    if (command.outcome() != CommandLine::Outcome::Run)
        return command.report();
    // Declared after `app`, so it is destroyed before it.
    AppStartup startup(makePlatformAdapters(command.options()));
    startup.setStartupReport(command.options().startupReport);
    // The exit is queued because QCoreApplication::exit() has no effect before exec() runs; once
    // the loop starts, the process ends with code 1.
    startup.start([&](bool shown) {
        if (!shown)
            QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    });
    return app.exec();
}
