#include "widgets/frame/sliced_incubation_controller.h"
#include "widgets/frame/item_pool.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// Never gives the engine time to build: what is built asynchronously stays half built.
class StalledIncubation : public QQmlIncubationController {};

// A pool of `size` items that count how many of them were ever built (`root.built`), read
// the width of the item they are put in, and tell whether they had it when they completed.
struct Pool {
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    ItemPool* pool = nullptr;

    Pool(int size, QQmlIncubationController* incubation)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setIncubationController(incubation);
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport Plenora\n"
                                            "Item { id: root; property int built: 0\n"
                                            "  ItemPool { objectName: 'pool'; size: ")
                              + QByteArray::number(size)
                              + QByteArrayLiteral("\n    component: Component { Item {\n"
                                                  "      readonly property real parentWidth: parent ? parent.width : -1\n"
                                                  "      property bool completedInItsParent: false\n"
                                                  "      Component.onCompleted: { root.built++; completedInItsParent = parent !== null }\n"
                                                  "    } } } }"),
                          QUrl(QStringLiteral("qrc:/ItemPoolTest.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        pool = root->findChild<ItemPool*>(QStringLiteral("pool"));
    }

    int built() const { return root->property("built").toInt(); }
};

} // namespace

class ItemPoolTest : public QObject {
    Q_OBJECT

private slots:
    // Built ahead once the page is idle, handed over without building anything, then topped
    // up again; a taken item belongs to the item it was put in.
    void keepsItsItemsReadyAndHandsThemOver()
    {
        SlicedIncubationController incubation;
        Pool p(3, &incubation);
        QCOMPARE(p.built(), 0); // nothing while the page itself is being built
        QTRY_COMPARE(p.pool->readyCount(), 3);
        QCOMPARE(p.built(), 3);

        auto cell = std::make_unique<QQuickItem>();
        cell->setWidth(120);
        QPointer<QQuickItem> taken = p.pool->take(cell.get());
        QVERIFY(taken);
        QCOMPARE(taken->parentItem(), cell.get());
        QCOMPARE(taken->property("parentWidth").toReal(), 120.0);
        QCOMPARE(p.pool->readyCount(), 2);
        QCOMPARE(p.built(), 3);

        QTRY_COMPARE(p.pool->readyCount(), 3);
        QCOMPARE(p.built(), 4);

        cell.reset(); // the cell goes, and its item with it
        QVERIFY(taken.isNull());
    }

    // With none ready (a pool of none, or the first cards of a page whose data came fast),
    // one is built on the spot, its bindings already seeing its parent.
    void buildsOnTheSpotWhenNoneIsReady()
    {
        SlicedIncubationController incubation;
        Pool p(0, &incubation);
        auto cell = std::make_unique<QQuickItem>();
        cell->setWidth(80);
        QQuickItem* taken = p.pool->take(cell.get());
        QVERIFY(taken);
        QCOMPARE(taken->parentItem(), cell.get());
        QCOMPARE(taken->property("parentWidth").toReal(), 80.0);
        QVERIFY(taken->property("completedInItsParent").toBool());
        QCOMPARE(p.built(), 1);
        QTest::qWait(20);
        QCOMPARE(p.pool->readyCount(), 0);
    }

    // An item whose build was under way is finished rather than a second one started.
    void finishesAHalfBuiltItemRatherThanStartingAnother()
    {
        StalledIncubation incubation;
        Pool p(1, &incubation);
        QTRY_COMPARE(incubation.incubatingObjectCount(), 1);
        QCOMPARE(p.built(), 0);

        QQuickItem cell;
        QQuickItem* taken = p.pool->take(&cell);
        QVERIFY(taken);
        QVERIFY(!taken->property("completedInItsParent").toBool()); // built ahead, without it
        QCOMPARE(p.built(), 1);
        QCOMPARE(incubation.incubatingObjectCount(), 0);
    }
};

QTEST_MAIN(ItemPoolTest)
#include "item_pool_test.moc"
