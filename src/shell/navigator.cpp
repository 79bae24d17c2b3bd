/*
 * Keeps the window's page stack as a list of routes with their arguments and reports each change
 * through signals. A change edits m_stack first, then emits its own signal and last stackChanged,
 * so a listener already reads the new depth and current route. Open pop-ups sit in a separate list
 * of guarded pointers, which resetTo() empties before it touches the stack.
 */
#include "shell/navigator.h"

#include "shell/shell_page_arguments.h"

namespace {

void checkArguments(Routes::Route route, const QVariant& arguments)
{
    // An invalid variant passes for any route. For a route that takes no arguments, any valid
    // variant stops the program.
    if (arguments.isValid() && arguments.metaType() != Routes::argumentsType(route))
        qFatal("Page %s opened with arguments of type %s", qPrintable(Routes::typeName(route)),
               arguments.metaType().name());
}

} // namespace

Navigator::Navigator(Routes::Route initialRoute, QObject* parent) : QObject(parent)
{
    m_stack.append(Page{initialRoute, {}});
}

QList<Routes::Route> Navigator::routes() const
{
    QList<Routes::Route> routes;
    for (const Page& page : m_stack)
        routes.append(page.route);
    return routes;
}

int Navigator::openPopupCount() const
{
    // A pop-up destroyed without unregistering leaves a null entry behind, which must not count as
    // open.
    return static_cast<int>(std::count_if(m_popups.cbegin(), m_popups.cend(), [](const auto& p) { return !p.isNull(); }));
}

void Navigator::push(Routes::Route route, const QVariant& arguments)
{
    checkArguments(route, arguments);
    m_stack.append({route, arguments});
    emit pushed(route, arguments);
    emit stackChanged();
}

void Navigator::replace(Routes::Route route, const QVariant& arguments)
{
    checkArguments(route, arguments);
    m_stack.last() = {route, arguments};
    emit replaced(route, arguments);
    emit stackChanged();
}

void Navigator::pushOverShell(Routes::Route route)
{
    push(route, ShellPageArguments{.showBackButton = true});
}

void Navigator::pop()
{
    // The stack must never become empty, since currentRoute() and replace() use its last page
    // without checking.
    if (m_stack.size() < 2)
        return;
    m_stack.removeLast();
    emit popped();
    emit stackChanged();
}

void Navigator::resetTo(Routes::Route route)
{
    closePopups();
    m_stack = {Page{route, {}}};
    emit reset(route);
    emit stackChanged();
}

void Navigator::prepare(const QList<Routes::Route>& routes)
{
    for (Routes::Route route : routes)
        emit prepareRequested(route);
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
        // Closing one pop-up may have destroyed a later one of the copy, whose pointer is then
        // null.
        if (popup)
            QMetaObject::invokeMethod(popup.data(), "close");
    }
}
