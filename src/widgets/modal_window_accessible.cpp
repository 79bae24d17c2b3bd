#include "widgets/modal_window_accessible.h"

#include <QtQuick/private/qquickitem_p.h>

namespace {

QAccessibleInterface* modalWindowFactory(const QString& className, QObject* object)
{
    // Installed after Qt Quick's own factory, so asked first for the same class.
    if (className != QLatin1String("QQuickWindow"))
        return nullptr;
    auto* window = qobject_cast<QQuickWindow*>(object);
    return window ? new ModalWindowAccessible(window) : nullptr;
}

// The layer Qt Quick Controls puts its pop-ups on: a child of the window's content item,
// made with the first pop-up.
QQuickItem* overlayOf(const QQuickWindow* window)
{
    const QQuickItem* content = window->contentItem();
    if (!content)
        return nullptr;
    for (QQuickItem* child : content->childItems()) {
        if (child->inherits("QQuickOverlay"))
            return child;
    }
    return nullptr;
}

// The pop-up a shown item of the overlay belongs to, or nothing for the overlay's other
// items (the dimming behind a modal pop-up).
QObject* shownPopupOf(QQuickItem* overlayItem)
{
    QObject* popup = overlayItem->parent();
    if (!overlayItem->isVisible() || !overlayItem->inherits("QQuickPopupItem") || !popup
        || !popup->inherits("QQuickPopup"))
        return nullptr;
    return popup;
}

// The items of the pop-ups a modal pop-up of `window` leaves reachable, from the bottom one
// up; empty while no modal pop-up is shown.
QList<QQuickItem*> reachablePopupItems(const QQuickWindow* window)
{
    QQuickItem* overlay = overlayOf(window);
    if (!overlay)
        return {};
    // Drawn last is on top. As for presses and keys, the topmost modal pop-up shown stops
    // everything beneath it, other pop-ups included.
    const QList<QQuickItem*> stack = QQuickItemPrivate::get(overlay)->paintOrderChildItems();
    qsizetype topmostModal = -1;
    for (qsizetype i = stack.size() - 1; i >= 0 && topmostModal < 0; --i) {
        const QObject* popup = shownPopupOf(stack.at(i));
        if (popup && popup->property("modal").toBool())
            topmostModal = i;
    }
    if (topmostModal < 0)
        return {};
    QList<QQuickItem*> reachable;
    for (qsizetype i = topmostModal; i < stack.size(); ++i) {
        // A pop-up's item is a control, accessible as soon as assistive technology is.
        QQuickItem* item = stack.at(i);
        if (shownPopupOf(item) && QQuickItemPrivate::get(item)->isAccessible)
            reachable << item;
    }
    return reachable;
}

} // namespace

ModalWindowAccessible::ModalWindowAccessible(QQuickWindow* window)
    : QAccessibleQuickWindow(window)
{
}

void ModalWindowAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(modalWindowFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

const QQuickWindow* ModalWindowAccessible::quickWindow() const
{
    return static_cast<const QQuickWindow*>(object());
}

QAccessibleInterface* ModalWindowAccessible::child(int index) const
{
    const QList<QQuickItem*> reachable = reachablePopupItems(quickWindow());
    if (reachable.isEmpty())
        return QAccessibleQuickWindow::child(index);
    if (index < 0 || index >= reachable.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(reachable.at(index));
}

int ModalWindowAccessible::childCount() const
{
    const QList<QQuickItem*> reachable = reachablePopupItems(quickWindow());
    return reachable.isEmpty() ? QAccessibleQuickWindow::childCount() : int(reachable.size());
}

int ModalWindowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QList<QQuickItem*> reachable = reachablePopupItems(quickWindow());
    if (reachable.isEmpty())
        return QAccessibleQuickWindow::indexOfChild(child);
    auto* item = child ? qobject_cast<QQuickItem*>(child->object()) : nullptr;
    return int(reachable.indexOf(item));
}

QAccessibleInterface* ModalWindowAccessible::childAt(int x, int y) const
{
    const QList<QQuickItem*> reachable = reachablePopupItems(quickWindow());
    if (reachable.isEmpty())
        return QAccessibleQuickWindow::childAt(x, y);
    // The topmost pop-up under the point, or what of it is under the point.
    for (qsizetype i = reachable.size() - 1; i >= 0; --i) {
        QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(reachable.at(i));
        if (!popup || !popup->rect().contains(x, y))
            continue;
        QAccessibleInterface* inside = popup->childAt(x, y);
        return inside ? inside : popup;
    }
    return nullptr;
}
