#include "shell/navigator.h"

Navigator::Navigator(const QString& initialPage, QObject* parent) : QObject(parent)
{
    m_stack.append({initialPage, {}});
}

QString Navigator::pageOfRoute(const QString& route)
{
    if (route == u"/login")
        return QStringLiteral("LoginScreen");
    if (route == u"/unlock")
        return QStringLiteral("UnlockScreen");
    if (route == u"/dashboard")
        return QStringLiteral("DashboardScreen");
    if (route == u"/translations")
        return QStringLiteral("TranslationManagementScreen");
    return {};
}

QStringList Navigator::pages() const
{
    QStringList names;
    for (const Page& page : m_stack)
        names.append(page.name);
    return names;
}

int Navigator::openPopupCount() const
{
    return static_cast<int>(std::count_if(m_popups.cbegin(), m_popups.cend(), [](const auto& p) { return !p.isNull(); }));
}

void Navigator::push(const QString& page, const QVariantMap& properties)
{
    m_stack.append({page, properties});
    emit pushed(page, properties);
    emit stackChanged();
}

void Navigator::replace(const QString& page, const QVariantMap& properties)
{
    if (m_stack.isEmpty())
        m_stack.append({page, properties});
    else
        m_stack.last() = {page, properties};
    emit replaced(page, properties);
    emit stackChanged();
}

void Navigator::pop()
{
    if (m_stack.size() < 2)
        return;
    m_stack.removeLast();
    emit popped();
    emit stackChanged();
}

void Navigator::resetTo(const QString& route)
{
    const QString page = pageOfRoute(route);
    if (page.isEmpty())
        return;
    closePopups();
    m_stack = {{page, {}}};
    emit reset(page, {});
    emit stackChanged();
}

void Navigator::prepare(const QStringList& pages)
{
    emit prepareRequested(pages);
}

void Navigator::registerPopup(QObject* popup)
{
    if (popup && !m_popups.contains(popup))
        m_popups.append(popup);
}

void Navigator::unregisterPopup(QObject* popup)
{
    m_popups.removeAll(popup);
}

void Navigator::closePopups()
{
    // Closing may unregister (and so change the list) or destroy pop-ups: work on a copy.
    const QList<QPointer<QObject>> open = std::exchange(m_popups, {});
    for (const QPointer<QObject>& popup : open) {
        if (popup)
            QMetaObject::invokeMethod(popup.data(), "close");
    }
}
