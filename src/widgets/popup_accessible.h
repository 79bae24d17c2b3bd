#pragma once

#include <QtQuick/private/qaccessiblequickitem_p.h>

// What assistive technology reads of a Qt Quick Controls pop-up (a dialog, a picker, a
// drop-down list, a drawer). Qt Quick 6.4 never tells that a pop-up is modal, so a screen
// reader cannot say that the rest of the window is out of reach; this interface reports the
// modal state while the pop-up is modal. It replaces Qt Quick Controls' own page interface
// and, like it, reads the header first and the footer last, and also what lies inside them
// (a dialog's buttons come after its content).
class PopupAccessible : public QAccessibleQuickItem {
public:
    explicit PopupAccessible(QQuickItem* popupItem);

    // Makes the item of every pop-up of the process use this interface; idempotent.
    static void installFactory();

    QAccessible::State state() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QQuickItem*> readingOrder() const;
};
