// Every route of the route table names a page of the module that builds without an error or
// a warning, through the real registry, with the arguments type the route declares.
#include "shell/detail_frame_arguments.h"
#include "shell/item_detail_arguments.h"
#include "shell/routes.h"
#include "shell/shell_page_arguments.h"
#include "support/quick_window_fixture.h"

#include <QMetaEnum>
#include <QQmlComponent>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

// References the statically linked QML module so that its types are registered in this executable.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// Global because a Qt message handler is a plain function and cannot capture state.
QStringList g_messages;

void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Keeps warnings and anything graver; debug and info messages are dropped.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_messages.append(message);
}

} // namespace

class RoutesTest : public QObject {
    Q_OBJECT

private slots:
    void everyRouteHasOneRow()
    {
        const QMetaEnum routes = QMetaEnum::fromType<Routes::Route>();
        // Equal sizes are checked first, since a failed QCOMPARE leaves the function before
        // at(index) could run past the table. The loop then requires the rows to stand in the
        // enum's declaration order.
        QCOMPARE(Routes::table().size(), routes.keyCount());
        for (int index = 0; index < routes.keyCount(); ++index)
            QCOMPARE(Routes::table().at(index).route, routes.value(index));
    }

    void everyRouteLoadsAndBuildsWithoutMessages_data()
    {
        QTest::addColumn<Routes::Route>("route");
        const QMetaEnum routes = QMetaEnum::fromType<Routes::Route>();
        for (int index = 0; index < routes.keyCount(); ++index)
            QTest::newRow(routes.key(index)) << Routes::Route(routes.value(index));
    }

    void everyRouteLoadsAndBuildsWithoutMessages()
    {
        QFETCH(Routes::Route, route);
        QuickWindowFixture ui;
        // The list is shared by all data rows, so what an earlier route logged is dropped here.
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        QQmlComponent component(&ui.engine, Routes::url(route));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The page is built from default-constructed arguments of the route's type, so it must
        // cope with empty values without a warning.
        std::unique_ptr<QObject> page(component.createWithInitialProperties(
            Routes::properties(QVariant(Routes::argumentsType(route)))));
        QVERIFY2(page, qPrintable(component.errorString()));
        // Runs work the page queued while it was being built, so that its warnings are recorded
        // too.
        QCoreApplication::processEvents();
        page.reset();
        // Deferred deletions are flushed explicitly while the recorder is still installed, so
        // warnings raised during teardown also fail the route.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qInstallMessageHandler(previous);
        QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(u'\n')));
        // Ties the two names of a page together: type name X needs a URL ending in X.qml.
        QCOMPARE(Routes::typeName(route) + QStringLiteral(".qml"), Routes::url(route).fileName());
    }

    // The gadget's properties become the page's initial properties, a nested gadget staying
    // whole for the page frame to hand to its detail page.
    void argumentsBecomeThePagesProperties()
    {
        // An empty variant, for a route without arguments, gives an empty map.
        QCOMPARE(Routes::properties({}), QVariantMap());
        QCOMPARE(Routes::properties(QVariant::fromValue(ShellPageArguments{.showBackButton = true})),
                 (QVariantMap{{"showBackButton", true}}));
        // This QColor constructor ignores alpha, so 0x3B82F6 is an opaque colour.
        const ItemDetailArguments item{.level = 1, .itemId = 12, .itemName = QStringLiteral("Maquettes"),
                                       .pageColor = QColor(0x3B82F6)};
        const QVariantMap frame = Routes::properties(QVariant::fromValue(DetailFrameArguments{
            .name = QStringLiteral("Maquettes"),
            .breadcrumbs = {QStringLiteral("Accueil")},
            .detailRoute = Routes::ItemDetail,
            .detailArguments = QVariant::fromValue(item)}));
        QCOMPARE(frame.value("name").toString(), QStringLiteral("Maquettes"));
        QCOMPARE(frame.value("breadcrumbs").toStringList(), QStringList{QStringLiteral("Accueil")});
        QCOMPARE(frame.value("detailRoute").toInt(), int(Routes::ItemDetail));
        QCOMPARE(frame.value("detailArguments").value<ItemDetailArguments>(), item);
        // A frame with nothing set reports -1 as its detail route.
        QCOMPARE(Routes::properties(QVariant::fromValue(DetailFrameArguments{})).value("detailRoute").toInt(), -1);
    }
};

QTEST_MAIN(RoutesTest)
#include "routes_test.moc"
