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
    QList<QQuickItem*> items = childItems();
    const qsizetype header = items.indexOf(item()->property("header").value<QQuickItem*>());
    if (header > 0)
        items.move(header, 0);
    const qsizetype footer = items.indexOf(item()->property("footer").value<QQuickItem*>());
    if (footer >= 0)
        items.move(footer, items.size() - 1);
    return items;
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
