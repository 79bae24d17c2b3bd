#include "shell/detail_frame_arguments.h"
#include "shell/navigator.h"
#include "widgets/frame/sliced_incubation_controller.h"
#include "support/quick_window_fixture.h"

#include <QJSEngine>
#include <QPointer>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

DetailFrameArguments frameNamed(const QString& name)
{
    return {.name = name};
}

// The root page stack as the app shows it: following the Navigator, on a first page, the
// pages it builds built a slice at a time. It notes how the page on top was when it came in.
struct ShownStack {
    QuickWindowFixture ui;
    SlicedIncubationController incubation;
    Navigator* navigator = ui.registry.context.navigator();
    QQuickItem* stack = nullptr;

    ShownStack()
    {
        ui.engine.setIncubationController(&incubation);
        navigator->replace(Routes::DetailFrame, frameNamed(QStringLiteral("Accueil")));
        stack = ui.show(R"(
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
            })");
    }

    bool still() const { return !stack->property("busy").toBool(); }
    int depth() const { return stack->property("depth").toInt(); }
    QQuickItem* current() const { return stack->property("currentItem").value<QQuickItem*>(); }
};

} // namespace

class PageStackTest : public QObject {
    Q_OBJECT

private slots:
    // A pushed page comes in once its rail and its named page are built, not while they are
    // still being built a slice at a time; it is destroyed once closed.
    void aPushedPageComesInWholeAndGoesWhenClosed()
    {
        ShownStack app;
        QVERIFY(app.stack);
        QTRY_VERIFY(app.still());

        app.navigator->push(Routes::DetailFrame,
                            DetailFrameArguments{.name = QStringLiteral("Traductions"), .detailRoute = Routes::Translations});
        QTRY_COMPARE(app.stack->property("shown").toInt(), 1);
        QVERIFY(app.stack->property("shownBuilt").toBool());
        QVERIFY(app.stack->property("shownWithDetail").toBool());
        const QPointer<QQuickItem> page = app.current();
        QVERIFY(page->isVisible());
        QTRY_VERIFY(app.still());

        app.navigator->pop();
        QTRY_VERIFY(!page);
        QCOMPARE(app.depth(), 1);
    }

    // Closing a page that is still being built drops it: it never shows and does not stay
    // behind. What is asked while a page is pending applies after it.
    void closingOrReplacingAPageBeingBuilt()
    {
        ShownStack app;
        QVERIFY(app.stack);
        QTRY_VERIFY(app.still());
        const auto framesNamed = [&](const QString& name) {
            int count = 0;
            for (QQuickItem* item : app.stack->findChildren<QQuickItem*>())
                count += item->inherits("QQuickPage") && item->property("name").toString() == name;
            return count;
        };

        app.navigator->push(Routes::DetailFrame,
                            DetailFrameArguments{.name = QStringLiteral("Abandonnée"), .detailRoute = Routes::Translations});
        app.navigator->pop();
        QTest::qWait(300);
        QCOMPARE(app.stack->property("shown").toInt(), 0);
        QCOMPARE(app.depth(), 1);
        QCOMPARE(framesNamed(QStringLiteral("Abandonnée")), 0);

        app.navigator->push(Routes::DetailFrame, frameNamed(QStringLiteral("Projet")));
        app.navigator->replace(Routes::DetailFrame, frameNamed(QStringLiteral("Action")));
        QTRY_VERIFY(app.still());
        QCOMPARE(app.depth(), 2);
        QCOMPARE(app.current()->property("name").toString(), QStringLiteral("Action"));
        QTRY_COMPARE(framesNamed(QStringLiteral("Projet")), 0);

        // A page whose type is not loaded yet.
        app.navigator->push(Routes::Profile);
        app.navigator->replace(Routes::DetailFrame, frameNamed(QStringLiteral("Tâche")));
        QTRY_VERIFY(app.still());
        QCOMPARE(app.depth(), 3);
        QCOMPARE(app.current()->property("name").toString(), QStringLiteral("Tâche"));
    }

    // The script engine's garbage is collected once a closed page has gone and the window is
    // still, instead of whenever the engine next runs short, often in the next page's build.
    void closingAPageCollectsTheGarbageOnceStill()
    {
        ShownStack app;
        QVERIFY(app.stack);
        app.navigator->push(Routes::DetailFrame, frameNamed(QStringLiteral("Projet")));
        QTRY_COMPARE(app.depth(), 2);
        QTRY_VERIFY(app.still());

        // Garbage: an object that only the script engine owns, referenced from nowhere.
        auto* garbage = new QObject;
        QJSEngine::setObjectOwnership(garbage, QJSEngine::JavaScriptOwnership);
        app.ui.engine.newQObject(garbage);
        const QPointer<QObject> watched = garbage;
        QTest::qWait(300);
        QVERIFY2(watched, "collected before any page closed");

        app.navigator->pop();
        QTRY_VERIFY(!watched);
        QVERIFY(app.still());
    }
};

QTEST_MAIN(PageStackTest)
#include "page_stack_test.moc"
