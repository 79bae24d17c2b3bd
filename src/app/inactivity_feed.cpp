#include "app/inactivity_feed.h"

#include "providers/access_code_notifier.h"

#include <QMouseEvent>

InactivityFeed::InactivityFeed(AccessCodeNotifier& session, QObject* parent)
    : QObject(parent), m_session(&session)
{
}

bool InactivityFeed::eventFilter(QObject* watched, QEvent* event)
{
    // Input reaches the window first and is then handed on to its items: look at it once.
    if (!m_session || !watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_session->resetInactivityTimer();
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::KeyPress:
        m_session->resetInactivityTimer();
        break;
    default:
        break;
    }
    return false;
}
