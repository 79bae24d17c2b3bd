#include "app/app_startup.h"

#include "app/app_context.h"
#include "app/inactivity_feed.h"
#include "app/qt_translation_feed.h"
#include "shell/navigator.h"
#include "app/session_wiring.h"
#include "widgets/frame/sliced_incubation_controller.h"
#include "core/async_provider.h"
#include "platform/qml_file_chooser.h"
#include "providers/access_code_notifier.h"
#include "providers/theme_data_provider.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>

AppStartup::AppStartup(PlatformAdapters adapters, QObject* parent)
    : QObject(parent), m_context(std::make_unique<AppContext>(std::move(adapters)))
{
}

AppStartup::~AppStartup() = default;

void AppStartup::configureApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Plenora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Plenora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(PLENORA_VERSION));
    // Every control is drawn by the application's own QML; the platform styles (Windows,
    // macOS) refuse that, the Basic style is made for it.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void AppStartup::start(std::function<void(bool)> shown)
{
    // The stored interface language goes into the translation service before anything is
    // drawn, so the first frame is already in that language. (Qt carries the locale data used
    // to format dates in its own library: there is nothing more to load.)
    m_context->translationServiceProvider()->read(this, [this, shown](const Result<void>&) {
        wireSession();
        showRootView(shown);
    });
}

void AppStartup::wireSession()
{
    m_session = std::make_unique<SessionWiring>(*m_context);
}

QQuickWindow* AppStartup::window() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
}

void AppStartup::showRootView(const std::function<void(bool)>& shown)
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Where "import Plenora" finds the module, for the files in its folders.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_context->attachTo(m_engine.get());
    // Set before the window loads, which would otherwise install its own.
    m_incubation = std::make_unique<SlicedIncubationController>();
    m_engine->setIncubationController(m_incubation.get());
    if (auto* chooser = dynamic_cast<QmlFileChooser*>(m_context->adapters().fileChooser.get()))
        chooser->setEngine(m_engine.get());

    // Any press or key in a window restarts the inactivity timer.
    m_inactivityFeed = std::make_unique<InactivityFeed>(*m_context->accessCodeProvider());
    QCoreApplication::instance()->installEventFilter(m_inactivityFeed.get());
    m_qtTranslations = std::make_unique<QtTranslationFeed>(*m_context->localeProvider(), m_engine.get());

    // Controls take the window's font, but plain texts take the application's: both follow
    // the theme's font family.
    ThemeDataProvider* theme = m_context->themeDataProvider();
    const auto followThemeFont = [theme] {
        if (QGuiApplication::font().family() != theme->fontFamily())
            QGuiApplication::setFont(QFont(theme->fontFamily()));
    };
    followThemeFont();
    connect(theme, &ThemeDataProvider::changed, this, followThemeFont);

    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Plenora/src/app/PlenoraApp.qml")));
    QQuickWindow* root = window();
    if (root) {
        // The window is shown only now, so that nothing attached here misses its first frame.
        if (m_quitAfterFirstFrame) {
            // The line tells a measuring script the moment of the first frame, so it is
            // written as the frame is swapped, in whichever thread swaps it, ahead of anything
            // else queued for the UI thread; the quit is queued onto that thread.
            auto reported = std::make_shared<std::atomic_bool>(false);
            connect(
                root, &QQuickWindow::frameSwapped, root,
                [reported] {
                    if (reported->exchange(true))
                        return;
                    std::fputs("first frame\n", stdout);
                    std::fflush(stdout);
                    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                              Qt::QueuedConnection);
                },
                Qt::DirectConnection);
        }
        root->show();
    }
    if (shown)
        shown(root != nullptr);
}
