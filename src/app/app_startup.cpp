#include "app/app_startup.h"

#include "app/app_context.h"
#include "app/inactivity_feed.h"
#include "app/qt_translation_feed.h"
#include "shell/navigator.h"
#include "app/session_wiring.h"
#include "app/startup_probe.h"
#include "core/async_provider.h"
#include "platform/memory_trimmer.h"
#include "platform/qml_file_chooser.h"
#include "providers/access_code_notifier.h"
#include "providers/theme_data_provider.h"
#include "services/http_exchange.h"
#include "widgets/frame/sliced_incubation_controller.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThreadPool>

#include <algorithm>

#include <memory>

namespace {

constexpr int kRenderWorkers = 2;
constexpr int kIdleWorkerExpiryMs = 5000;

} // namespace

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
    // Qt's software rasteriser splits large fills (gradients, scaled images) over the global
    // thread pool, which would otherwise start a worker per processor core the first time a
    // page is drawn without a GPU, each with its stack and allocator arena. Two workers share
    // the fills; the pool's other users (password hashing, reading a backup) run one job at a
    // time, so that the fills always find a worker. Idle workers end sooner than Qt's default
    // 30 s.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), kRenderWorkers));
    pool->setExpiryTimeout(kIdleWorkerExpiryMs);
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
    // A page change or a reply read leaves memory the allocator keeps; it goes back to the
    // system once the window is still again.
    m_memoryTrimmer = std::make_unique<MemoryTrimmer>();
    connect(m_context->navigator(), &Navigator::stackChanged, m_memoryTrimmer.get(), &MemoryTrimmer::settleSoon);
    connect(m_context->httpExchange(), &HttpExchange::exchangeEnded, m_memoryTrimmer.get(), &MemoryTrimmer::settleSoon);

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
        if (m_startupReport != StartupReport::None)
            m_probe = std::make_unique<StartupProbe>(*root, *m_context->navigator(), m_startupReport);
        root->show();
    }
    if (shown)
        shown(root != nullptr);
}
