#include "widgets/popup_accessible.h"

#include <QtQuick/private/qquickitem_p.h>

namespace {

QAccessibleInterface* popupFactory(const QString& className, QObject* object)
{
    // Asked once per class from the most derived up: answering at the pop-up's item comes
    // before Qt Quick Controls' factory, which answers at its base, the page.
    if (className != QLatin1String("QQuickPopupItem"))
        return nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new PopupAccessible(item);
}

} // namespace

PopupAccessible::PopupAccessible(QQuickItem* popupItem)
    : QAccessibleQuickItem(popupItem)
{
}

void PopupAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(popupFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessible::State PopupAccessible::state() const
{
    QAccessible::State state = QAccessibleQuickItem::state();
    // The pop-up's item belongs to the pop-up it shows.
    const QObject* popup = item()->parent();
    state.modal = popup && popup->inherits("QQuickPopup") && popup->property("modal").toBool();
    return state;
}

QList<QQuickItem*> PopupAccessible::readingOrder() const
{
    // The header and the footer are often plain layouts, not accessible themselves: what
    // lies in them goes first or last.
    const auto* header = item()->property("header").value<QQuickItem*>();
    const auto* footer = item()->property("footer").value<QQuickItem*>();
    const auto within = [](const QQuickItem* part, const QQuickItem* child) {
        return part && (part == child || part->isAncestorOf(child));
    };
    QList<QQuickItem*> first, middle, last;
    for (QQuickItem* child : childItems())
        (within(header, child) ? first : within(footer, child) ? last : middle) << child;
    return first + middle + last;
}

QAccessibleInterface* PopupAccessible::child(int index) const
{
    const QList<QQuickItem*> items = readingOrder();
    if (index < 0 || index >= items.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(items.at(index));
}

int PopupAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    auto* childItem = child ? qobject_cast<QQuickItem*>(child->object()) : nullptr;
    return childItem ? int(readingOrder().indexOf(childItem)) : -1;
}
