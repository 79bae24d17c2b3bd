#include "app/startup_probe.h"

#include "shell/navigator.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

void writeLine(const char* line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

} // namespace

StartupProbe::StartupProbe(QQuickWindow& window, Navigator& navigator, StartupReport report, QObject* parent)
    : QObject(parent), m_window(&window), m_navigator(navigator)
{
    auto reported = std::make_shared<std::atomic_bool>(false);
    connect(
        &window, &QQuickWindow::frameSwapped, this,
        [reported, report] {
            if (reported->exchange(true))
                return;
            writeLine("first frame\n");
            if (report == StartupReport::QuitAfterFirstFrame)
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    if (report == StartupReport::QuitAfterFirstFrame)
        return;
    connect(&navigator, &Navigator::stackChanged, this, &StartupProbe::checkPageSettled);
    watchPageStack();
}

void StartupProbe::watchPageStack()
{
    m_pageStack = m_window->findChild<QObject*>(QStringLiteral("rootStack"));
    if (!m_pageStack)
        return;
    const QMetaObject* type = m_pageStack->metaObject();
    const QMetaProperty busy = type->property(type->indexOfProperty("busy"));
    const QMetaMethod check = metaObject()->method(metaObject()->indexOfSlot("checkPageSettled()"));
    if (busy.hasNotifySignal())
        connect(m_pageStack, busy.notifySignal(), this, check);
}

void StartupProbe::checkPageSettled()
{
    if (!m_waitingForPage || !m_window || !m_pageStack)
        return;
    if (m_navigator.currentRoute() == Routes::Splash || m_pageStack->property("busy").toBool())
        return;
    m_waitingForPage = false;
    // The page is still: the next frame swapped is the first with nothing left to change.
    auto reported = std::make_shared<std::atomic_bool>(false);
    const QByteArray line = "page ready " + Routes::typeName(m_navigator.currentRoute()).toUtf8() + '\n';
    connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [reported, line] {
            if (!reported->exchange(true))
                writeLine(line.constData());
        },
        Qt::DirectConnection);
    m_window->update();
}
