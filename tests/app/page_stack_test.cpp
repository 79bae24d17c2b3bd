#include "app/navigator.h"
#include "app/sliced_incubation_controller.h"
#include "support/quick_window_fixture.h"

#include <QJSEngine>
#include <QPointer>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

// The root page stack, following the Navigator.
class PageStackTest : public QObject {
    Q_OBJECT

    // The stack, noting how the page on top was when it came in.
    static constexpr const char* kNotingStack = R"(
        PageStack {
            property int shown: 0
            property bool shownBuilt: false
            property bool shownWithDetail: false
            onCurrentItemChanged: {
                if (depth < 2)
                    return
                ++shown
                shownBuilt = currentItem.built === true
                shownWithDetail = currentItem.detailPage !== null
            }
        })";

    static QQuickItem* current(QQuickItem* stack) { return stack->property("currentItem").value<QQuickItem*>(); }

private slots:
    // A pushed page comes in once its rail and its named page are built, not while they are
    // still being built a slice at a time; it is destroyed once closed.
    void aPushedPageComesInWholeAndGoesWhenClosed()
    {
        QuickWindowFixture ui;
        SlicedIncubationController incubation;
        ui.engine.setIncubationController(&incubation);
        Navigator* navigator = ui.registry.context.navigator();
        navigator->replace(QStringLiteral("PageWithSidebar"), {{"name", "Accueil"}});
        QQuickItem* stack = ui.show(kNotingStack);
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());

        navigator->push(QStringLiteral("PageWithSidebar"),
                        {{"name", "Traductions"}, {"detailScreen", "TranslationManagementScreen"}});
        QTRY_COMPARE(stack->property("shown").toInt(), 1);
        QVERIFY(stack->property("shownBuilt").toBool());
        QVERIFY(stack->property("shownWithDetail").toBool());
        const QPointer<QQuickItem> page = current(stack);
        QVERIFY(page->isVisible());
        QTRY_VERIFY(!stack->property("busy").toBool());

        navigator->pop();
        QTRY_VERIFY(!page);
        QCOMPARE(stack->property("depth").toInt(), 1);
    }

    // Closing a page that is still being built drops it: it never shows and does not stay
    // behind. What is asked while a page is pending applies after it.
    void closingOrReplacingAPageBeingBuilt()
    {
        QuickWindowFixture ui;
        SlicedIncubationController incubation;
        ui.engine.setIncubationController(&incubation);
        Navigator* navigator = ui.registry.context.navigator();
        navigator->replace(QStringLiteral("PageWithSidebar"), {{"name", "Accueil"}});
        QQuickItem* stack = ui.show(kNotingStack);
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
        const auto framesNamed = [&](const QString& name) {
            int count = 0;
            for (QQuickItem* item : stack->findChildren<QQuickItem*>())
                count += item->inherits("QQuickPage") && item->property("name").toString() == name;
            return count;
        };

        navigator->push(QStringLiteral("PageWithSidebar"),
                        {{"name", "Abandonnée"}, {"detailScreen", "TranslationManagementScreen"}});
        navigator->pop();
        QTest::qWait(300);
        QCOMPARE(stack->property("shown").toInt(), 0);
        QCOMPARE(stack->property("depth").toInt(), 1);
        QCOMPARE(framesNamed(QStringLiteral("Abandonnée")), 0);

        navigator->push(QStringLiteral("PageWithSidebar"), {{"name", "Projet"}});
        navigator->replace(QStringLiteral("PageWithSidebar"), {{"name", "Action"}});
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCOMPARE(stack->property("depth").toInt(), 2);
        QCOMPARE(current(stack)->property("name").toString(), QStringLiteral("Action"));
        QTRY_COMPARE(framesNamed(QStringLiteral("Projet")), 0);

        // A page whose type is not loaded yet.
        navigator->push(QStringLiteral("ProfileScreen"));
        navigator->replace(QStringLiteral("PageWithSidebar"), {{"name", "Tâche"}});
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCOMPARE(stack->property("depth").toInt(), 3);
        QCOMPARE(current(stack)->property("name").toString(), QStringLiteral("Tâche"));
    }

    // The script engine's garbage is collected once a closed page has gone and the window is
    // still, instead of whenever the engine next runs short, often in the next page's build.
    void closingAPageCollectsTheGarbageOnceStill()
    {
        QuickWindowFixture ui;
        Navigator* navigator = ui.registry.context.navigator();
        navigator->replace(QStringLiteral("PageWithSidebar"), {{"name", "Accueil"}});
        QQuickItem* stack = ui.show("PageStack {}");
        QVERIFY(stack);
        navigator->push(QStringLiteral("PageWithSidebar"), {{"name", "Projet"}});
        QTRY_VERIFY(!stack->property("busy").toBool());

        // Garbage: an object that only the script engine owns, referenced from nowhere.
        auto* garbage = new QObject;
        QJSEngine::setObjectOwnership(garbage, QJSEngine::JavaScriptOwnership);
        ui.engine.newQObject(garbage);
        const QPointer<QObject> watched = garbage;
        QTest::qWait(300);
        QVERIFY2(watched, "collected before any page closed");

        navigator->pop();
        QTRY_VERIFY(!watched);
        QVERIFY(!stack->property("busy").toBool());
    }
};

QTEST_MAIN(PageStackTest)
#include "page_stack_test.moc"
