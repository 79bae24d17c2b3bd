#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Every page the application builds by name: the URL of its QML file in the module and the
// type of the arguments it is opened with (none for most). The page stack, the shell's page
// host and the page frame build pages from here only.
class Routes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Route {
        Splash,
        Login,
        Unlock,
        Dashboard,
        DetailFrame,
        ItemDetail,
        Home,
        Projects,
        Calendar,
        Reports,
        ThemeSettings,
        DataManagement,
        Translations,
        Profile,
    };
    Q_ENUM(Route)

    struct Entry {
        Route route;
        // The QML file, as the module holds it.
        const char* file;
        // The gadget the page is opened with; an unknown type for a page that takes none.
        QMetaType arguments;
    };

    using QObject::QObject;

    static const QList<Entry>& table();
    static QUrl url(Route route);
    // The page's QML type (its file name without ".qml").
    static QString typeName(Route route);
    static QMetaType argumentsType(Route route);
    // The page's initial properties: those of the arguments gadget, by name.
    static QVariantMap properties(const QVariant& arguments);

    // As text: StackView takes a page given by a URL only as text.
    Q_INVOKABLE QString urlOf(Routes::Route route) const { return url(route).toString(); }
    Q_INVOKABLE QVariantMap propertiesOf(const QVariant& arguments) const { return properties(arguments); }
};
