#pragma once

#include "shell/routes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

// The root page stack of the window. Each page is a route of the route table with the
// arguments gadget of that route (or none); QML's StackView follows the signals. Open
// dialogs, pop-ups and menus register here so that resetting the stack also closes them.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(Routes::Route currentRoute READ currentRoute NOTIFY stackChanged)

public:
    struct Page {
        Routes::Route route;
        // A gadget of the route's arguments type, or nothing for its defaults.
        QVariant arguments;
    };

    explicit Navigator(Routes::Route initialRoute, QObject* parent = nullptr);

    int depth() const { return static_cast<int>(m_stack.size()); }
    Routes::Route currentRoute() const { return m_stack.last().route; }
    QList<Routes::Route> routes() const;
    const QList<Page>& stack() const { return m_stack; }
    int openPopupCount() const;

    // Arguments of another type than the route's stop the program: a page would open with
    // none of them.
    void push(Routes::Route route, const QVariant& arguments = {});
    template <typename Arguments>
    void push(Routes::Route route, const Arguments& arguments)
    {
        push(route, QVariant::fromValue(arguments));
    }
    // Replaces the top page.
    void replace(Routes::Route route, const QVariant& arguments = {});
    template <typename Arguments>
    void replace(Routes::Route route, const Arguments& arguments)
    {
        replace(route, QVariant::fromValue(arguments));
    }
    // A page of the shell on its own over the shell, with a back button.
    Q_INVOKABLE void pushOverShell(Routes::Route route);
    // Removes the top page; the first page stays.
    Q_INVOKABLE void pop();
    // Closes every open dialog, pop-up and menu and makes the route's page the only page.
    Q_INVOKABLE void resetTo(Routes::Route route);
    // Pages that may be pushed soon: the page stack loads them ahead (reads their types, builds
    // nothing), so that the first push of one does not read them in the frame that shows it.
    void prepare(const QList<Routes::Route>& routes);

    Q_INVOKABLE void registerPopup(QObject* popup);
    Q_INVOKABLE void unregisterPopup(QObject* popup);
    Q_INVOKABLE void closePopups();

signals:
    void pushed(Routes::Route route, const QVariant& arguments);
    void replaced(Routes::Route route, const QVariant& arguments);
    void popped();
    // Every page was removed and `route` is the only one.
    void reset(Routes::Route route);
    void stackChanged();
    void prepareRequested(Routes::Route route);

private:
    QList<Page> m_stack;
    QList<QPointer<QObject>> m_popups;
};
