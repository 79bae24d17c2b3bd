#pragma once

#include <QtQuick/private/qaccessiblequickview_p.h>

// What assistive technology sees of a Qt Quick window. A modal pop-up (a dialog, the date
// picker, the navigation drawer) takes every press and key from what lies beneath it, yet
// Qt Quick 6.4 goes on listing the page behind it among the window's children, so a screen
// reader would read out and offer controls nobody can reach. While a modal pop-up is shown,
// this window lists only that pop-up and those opened above it (a dialog's drop-down list, a
// date picker over a form), as Qt Quick's own input handling does; with none shown it is
// Qt Quick's own window interface.
class ModalWindowAccessible : public QAccessibleQuickWindow {
public:
    explicit ModalWindowAccessible(QQuickWindow* window);

    // Makes every Qt Quick window of the process use this interface; idempotent. Installed
    // before the first window is shown: an interface, once made, stays that of its object.
    static void installFactory();

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    const QQuickWindow* quickWindow() const;
};
