/*
 * Holds the one current toast and its timer: show stores the toast and starts the timer, whose
 * timeout runs dismiss.
 */
#include "widgets/toast_service.h"

#include "app/app_context.h"

#include <QJSEngine>
#include <QQmlEngine>

ToastService::ToastService(std::chrono::milliseconds displayTime, QObject* parent) : QObject(parent)
{
    m_displayTimer.setSingleShot(true);
    m_displayTimer.setInterval(displayTime);
    connect(&m_displayTimer, &QTimer::timeout, this, &ToastService::dismiss);
}

ToastService* ToastService::create(QQmlEngine* qml, QJSEngine*)
{
    ToastService* toasts = AppContext::of(qml)->toastService();
    // Otherwise the QML engine would own the singleton and delete it.
    QJSEngine::setObjectOwnership(toasts, QJSEngine::CppOwnership);
    return toasts;
}

void ToastService::dismiss()
{
    m_displayTimer.stop();
    if (!m_visible)
        return;
    m_visible = false;
    emit toastChanged();
}

void ToastService::show(Kind kind, const QString& message)
{
    m_kind = kind;
    m_message = message;
    m_visible = true;
    ++m_serial;
    // Restarts a running timer, so a toast replacing another gets its full display time.
    m_displayTimer.start();
    emit toastChanged();
}
