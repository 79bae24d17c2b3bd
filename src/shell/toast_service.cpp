/*
 * Holds the current toast and hides it when the display timer runs out; a new toast overwrites the
 * old one and starts the timer again.
 */
#include "shell/toast_service.h"

#include "core/system_one_shot_timer.h"

ToastService::ToastService(std::unique_ptr<OneShotTimer> displayTimer, QObject* parent)
    : QObject(parent), m_displayTimer(displayTimer ? std::move(displayTimer) : std::make_unique<SystemOneShotTimer>())
{
    connect(m_displayTimer.get(), &OneShotTimer::timeout, this, &ToastService::dismiss);
}

void ToastService::dismiss()
{
    m_displayTimer->stop();
    // Dismissing with nothing on screen emits no signal.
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
    m_displayTimer->start(kDisplayTime);
    emit toastChanged();
}
