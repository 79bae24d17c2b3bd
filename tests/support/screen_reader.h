#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Makes the process behave as when a screen reader runs: Qt Quick then gives its items their
// accessible roles and states. (QAccessible::setActive alone leaves QAccessible::isActive()
// false on the offscreen platform, and Qt Quick Controls then leave out of the accessibility
// tree every control that QML does not name.) Called before the first window is built.
inline void actAsScreenReader()
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}
