/*
 * Resolves a route to its QML file and arguments type through one static table, from which the URL
 * and the type name are derived. A separate step turns an arguments gadget into the map of initial
 * properties for a page.
 */
#include "shell/routes.h"

#include "shell/detail_frame_arguments.h"
#include "shell/item_detail_arguments.h"
#include "shell/shell_page_arguments.h"

#include <QFileInfo>
#include <QMetaProperty>

const QList<Routes::Entry>& Routes::table()
{
    // Rows must stand in the order of the Route enum: the lookups index by the route's number and
    // never read the row's own route field. ItemDetail is 5, so it has to be the sixth row.
    static const QList<Entry> routes{
        {Splash, "src/screens/splash/SplashScreen.qml", {}},
        {Login, "src/screens/auth/LoginScreen.qml", {}},
        {Unlock, "src/screens/auth/UnlockScreen.qml", {}},
        {Dashboard, "src/screens/dashboard/DashboardScreen.qml", {}},
        {DetailFrame, "src/widgets/PageWithSidebar.qml", QMetaType::fromType<DetailFrameArguments>()},
        {ItemDetail, "src/screens/projects/ItemDetailScreen.qml", QMetaType::fromType<ItemDetailArguments>()},
        {Home, "src/screens/dashboard/DashboardContent.qml", {}},
        {Projects, "src/screens/dashboard/ProjectListScreen.qml", {}},
        {Calendar, "src/screens/calendar/ProjectCalendarScreen.qml", {}},
        {Reports, "src/screens/dashboard/ReportsScreen.qml", {}},
        {ThemeSettings, "src/screens/dashboard/ThemeSettingsScreen.qml", QMetaType::fromType<ShellPageArguments>()},
        {DataManagement, "src/screens/settings/DataManagementScreen.qml", {}},
        {Translations, "src/screens/settings/TranslationManagementScreen.qml", {}},
        {Profile, "src/screens/dashboard/ProfileScreen.qml", QMetaType::fromType<ShellPageArguments>()},
    };
    return routes;
}

QUrl Routes::url(Route route)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Plenora/") + QString::fromLatin1(table().at(route).file));
}

QString Routes::typeName(Route route)
{
    return QFileInfo(QString::fromLatin1(table().at(route).file)).baseName();
}

QMetaType Routes::argumentsType(Route route)
{
    return table().at(route).arguments;
}

QVariantMap Routes::properties(const QVariant& arguments)
{
    // An invalid variant has no meta-object, so a page opened without arguments gets an empty map
    // and keeps its defaults.
    const QMetaObject* gadget = arguments.metaType().metaObject();
    if (!gadget)
        return {};
    QVariantMap properties;
    // Starts at the gadget's own first property, leaving out any a base gadget would declare.
    // Values go through the declared accessors, so an unset detailRoute arrives as -1.
    for (int index = gadget->propertyOffset(); index < gadget->propertyCount(); ++index) {
        const QMetaProperty property = gadget->property(index);
        properties.insert(QString::fromLatin1(property.name()), property.readOnGadget(arguments.constData()));
    }
    return properties;
}
