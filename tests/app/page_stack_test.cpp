#include "app/navigator.h"
#include "support/quick_window_fixture.h"

#include <QJSEngine>
#include <QPointer>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

// The root page stack, following the Navigator.
class PageStackTest : public QObject {
    Q_OBJECT

private slots:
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
