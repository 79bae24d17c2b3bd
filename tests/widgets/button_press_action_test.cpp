// What a screen reader's "press" does on the app's buttons: the same as a click. Screen
// readers and switch access press through the accessibility interface, not with keys.
#include "support/quick_window_fixture.h"
#include "support/screen_reader.h"

#include <QAccessible>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Links the QML module in statically, so the button types named in the rows below can be resolved
// when the scene is loaded.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

class ButtonPressActionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { actAsScreenReader(); }

    void pressingThroughAccessibilityClicks_data()
    {
        // Each row is a QML snippet holding exactly one " {", because the test inserts its own
        // properties at every occurrence of that text.
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("AppButton") << QByteArray("AppButton { text: 'Enregistrer' }");
        QTest::newRow("Pressable") << QByteArray("Pressable { text: '2 modifications en attente' }");
        QTest::newRow("IconButton") << QByteArray("IconButton { iconName: 'check'; accessibleName: 'Terminer' }");
        QTest::newRow("ActionButton") << QByteArray("ActionButton { iconName: 'edit'; text: 'Modifier' }");
        QTest::newRow("DateField") << QByteArray("DateField { caption: 'Échéance'; hint: 'Choisir' }");
        QTest::newRow("ProjectCard") << QByteArray("ProjectCard { name: 'Site web'; progress: 40 }");
        QTest::newRow("BusyButton") << QByteArray("BusyButton { text: 'Se connecter' }");
        QTest::newRow("StatusListTile") << QByteArray("StatusListTile { title: 'Cuisine'; subtitle: '2 tâches'; canOpen: true }");
    }

    void pressingThroughAccessibilityClicks()
    {
        QFETCH(QByteArray, button);
        QuickWindowFixture ui({400, 300});
        // The object name and click counter are spliced in after the brace: "AppButton { text:
        // 'Enregistrer' }" becomes "AppButton { objectName: 'button'; onClicked: parent.clicks++;
        // text: 'Enregistrer' }". The parent is the root item, which holds the count.
        QQuickItem* root = ui.show("Item { property int clicks: 0\n"
                                   "  " + button.replace(" {", " { objectName: 'button'; onClicked: parent.clicks++;")
                                   + " }");
        QVERIFY(root);
        QQuickItem* item = ui.find(QStringLiteral("button"));
        QVERIFY(item);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
        // An item without an accessible node, or a node without actions, would give a null pointer
        // here, so both are checked before use.
        QVERIFY(node && node->actionInterface());
        QVERIFY(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Exactly one click is wanted: 0 means the press was ignored, 2 that it was handled twice.
        QCOMPARE(root->property("clicks").toInt(), 1);
    }
};

QTEST_MAIN(ButtonPressActionTest)
#include "button_press_action_test.moc"
