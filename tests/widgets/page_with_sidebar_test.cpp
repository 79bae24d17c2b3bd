/*
 * Shows a PageWithSidebar in a test window, acts on it with clicks, keys and resizes, and reads
 * the result from the navigator's stack or from the page nested in the frame. Tests about closing
 * push the frame's route themselves before showing it, because a close is seen as one route fewer
 * on the stack.
 */
#include "shell/navigator.h"
#include "support/quick_window_fixture.h"

#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// The nested item stands for the detail page. Its counter shows that the refresh button reached
// reload(), and doubles as state that must survive a change of layout.
const QByteArray kFrame = R"(
PageWithSidebar {
    name: "Site web"
    breadcrumbs: ["Accueil", "Projets", "Site web"]
    Item {
        objectName: "detail"
        property int reloads: 0
        function reload() { reloads += 1; }
    }
}
)";

} // namespace

class PageWithSidebarTest : public QObject {
    Q_OBJECT

private slots:
    void anyRailEntryClosesTheFrame_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("calendar") << "railEntry2";
        // The selected entry must close the frame too, although it stands for the section already
        // highlighted.
        QTest::newRow("projects, the highlighted one") << "railEntry1";
    }

    void anyRailEntryClosesTheFrame()
    {
        QFETCH(QString, entry);
        QuickWindowFixture ui;
        Navigator* navigator = ui.registry.context.navigator();
        navigator->replace(Routes::Dashboard);
        navigator->push(Routes::DetailFrame);
        // Two frames are stacked so that the click can be seen to remove just one: Dashboard,
        // DetailFrame, DetailFrame becomes Dashboard, DetailFrame, and the entry adds no route of
        // its own.
        navigator->push(Routes::DetailFrame);
        QVERIFY(ui.show(kFrame));
        QVERIFY(ui.find("railEntry1")->property("selected").toBool());

        ui.click(ui.find(entry));

        QCOMPARE(navigator->routes(), (QList<Routes::Route>{Routes::Dashboard, Routes::DetailFrame}));
    }

    void refreshReloadsTheDetailPageAndBackCloses()
    {
        QuickWindowFixture ui;
        Navigator* navigator = ui.registry.context.navigator();
        // The stack already holds one route, so this push makes the depth 2 and closing the frame
        // brings it back to 1.
        navigator->push(Routes::DetailFrame);
        QVERIFY(ui.show(kFrame));
        QCOMPARE(ui.find("frameName")->property("text").toString(), QStringLiteral("Site web"));

        ui.click(ui.find("frameRefresh"));
        QCOMPARE(ui.find("detail")->property("reloads").toInt(), 1);

        ui.click(ui.find("frameBack"));
        QCOMPARE(navigator->depth(), 1);
    }

    // Escape and Alt+Left close the frame like its back arrow; Escape in a dialog over it only
    // closes the dialog.
    void escapeAndAltLeftGoBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }

    void escapeAndAltLeftGoBack()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QuickWindowFixture ui;
        Navigator* navigator = ui.registry.context.navigator();
        navigator->push(Routes::DetailFrame);
        QVERIFY(ui.show(R"(PageWithSidebar {
                               name: "Site web"
                               Item { AppDialog { objectName: "dialog"; title: "Question" } }
                           })"));
        // Activation is asynchronous and key handling depends on the active window and its focus,
        // so no key is sent before it is confirmed.
        ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&ui.window));
        QObject* dialog = ui.object(QStringLiteral("dialog"));
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(&ui.window, Qt::Key_Escape);
        // Waits until the dialog is fully gone, so that the next key goes to the frame and not to
        // a dialog still closing.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Still 2: the dialog used up that Escape and the frame stayed open.
        QCOMPARE(navigator->depth(), 2);

        QTest::keyClick(&ui.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(navigator->depth(), 1);
    }

    // The nested Item has no reload() function, so the frame has nothing to call and its button
    // stays disabled.
    void refreshIsOffWithoutAReload()
    {
        QuickWindowFixture ui;
        QVERIFY(ui.show("PageWithSidebar { name: \"X\"; Item {} }"));
        QVERIFY(!ui.find("frameRefresh")->isEnabled());
    }

    void resizingSwitchesLayoutsAndKeepsThePage()
    {
        QuickWindowFixture ui;
        QVERIFY(ui.show(kFrame));
        QQuickItem* detail = ui.find("detail");
        // A page created anew would start at 0, so finding 5 after both resizes shows that its
        // state was kept.
        detail->setProperty("reloads", 5);

        ui.resize({700, 900});
        QVERIFY(!ui.find("railEntry1"));
        QVERIFY(!ui.find("frameBack"));
        QVERIFY(ui.find("frameNarrowBack"));
        // Compares pointers: the narrow layout must hold the very same item, not an equal copy.
        QCOMPARE(ui.find("detail"), detail);
        QCOMPARE(detail->width(), 700.0);

        ui.resize({1280, 800});
        QVERIFY(ui.find("railEntry1"));
        QCOMPARE(ui.find("detail")->property("reloads").toInt(), 5);
        // The wide layout keeps 250 units beside the page, leaving it 1030 of 1280; the narrow one
        // gave it the full 700.
        QCOMPARE(detail->width(), 1280.0 - 250);
    }
};

QTEST_MAIN(PageWithSidebarTest)
#include "page_with_sidebar_test.moc"
