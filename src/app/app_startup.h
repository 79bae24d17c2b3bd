#pragma once

#include "app/command_line.h"
#include "app/platform_adapters.h"

#include <QObject>

#include <functional>
#include <memory>

class AppContext;
class InactivityFeed;
class MemoryTrimmer;
class QtTranslationFeed;
class SlicedIncubationController;
class StartupProbe;
class QQmlApplicationEngine;
class QQuickWindow;
class SessionWiring;

// The start-up sequence, in order: the stored interface language goes into the
// translation service; the session is wired to the server clients and the navigation; then
// the root view PlenoraApp is shown inside the registry, with the inactivity feed attached
// for the whole run.
class AppStartup : public QObject {
    Q_OBJECT

public:
    explicit AppStartup(PlatformAdapters adapters, QObject* parent = nullptr);
    ~AppStartup() override;

    // Application name, version and the Qt Quick Controls style; call before start().
    static void configureApplication();

    // Runs the steps; `shown(ok)` is called once the root view is up or failed to load.
    void start(std::function<void(bool ok)> shown = {});

    // For start-up measurements: what to tell on standard output (see StartupProbe). Call
    // before start().
    void setStartupReport(StartupReport report) { m_startupReport = report; }

    AppContext& context() const { return *m_context; }
    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    QQuickWindow* window() const;

private:
    void wireSession();
    void showRootView(const std::function<void(bool)>& shown);

    StartupReport m_startupReport = StartupReport::None;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<SessionWiring> m_session;
    std::unique_ptr<InactivityFeed> m_inactivityFeed;
    std::unique_ptr<MemoryTrimmer> m_memoryTrimmer;
    std::unique_ptr<QtTranslationFeed> m_qtTranslations;
    std::unique_ptr<SlicedIncubationController> m_incubation;
    std::unique_ptr<StartupProbe> m_probe;
    // Destroyed first: QML holds the registry's objects until then.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
