/*
 * Creates the loading placeholder page from QML text and inspects its cards: how many there are,
 * their colours in both themes, and the lifetime of the clocks that animate them. One engine and
 * one registry serve all tests and are connected in initTestCase before any page is created. The
 * cards are found by object name in the visual tree, and their inner objects are reached through
 * QML properties.
 */
#include "providers/theme_data_provider.h"
#include "providers/theme_provider.h"
#include "support/registry_fixture.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

class SkeletonLoadingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickItem> create(const QByteArray& qml)
    {
        QQmlComponent component(&m_engine);
        // The imports are put in front of the snippet, so callers pass only the item itself.
        component.setData("import QtQuick\nimport Plenora\n" + qml, QUrl("qrc:/skeleton_test.qml"));
        // The root object has no parent, so the caller owns it through the returned pointer. If
        // creation fails the result is null, the errors are logged, and the caller's check stops
        // the test.
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item)
            qWarning() << component.errors();
        return std::unique_ptr<QQuickItem>(item);
    }

    static void collectCards(QQuickItem* item, QList<QQuickItem*>& found)
    {
        if (item->objectName() == QLatin1String("skeletonCard"))
            found << item;
        // Follows the visual children rather than the QObject children, since an item may be
        // displayed in one place and owned in another. The search also continues below a card that
        // was found.
        for (QQuickItem* child : item->childItems())
            collectCards(child, found);
    }

    static QList<QQuickItem*> cards(QQuickItem* page)
    {
        QList<QQuickItem*> found;
        collectCards(page, found);
        return found;
    }

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_registry.context.attachTo(&m_engine);
        // With no transition a theme change takes effect at once, so colours can be compared right
        // after the switch.
        m_registry.context.themeDataProvider()->setTransitionDuration(0);
    }

    void kindsShowTheirCardCount_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("count");
        QTest::newRow("list") << QByteArray("SkeletonType.List") << 5;
        QTest::newRow("grid") << QByteArray("SkeletonType.Grid") << 4;
    }

    void kindsShowTheirCardCount()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, count);
        auto page = create("SkeletonLoading { width: 600; height: 900; kind: " + kind + " }");
        QVERIFY(page);
        const QList<QQuickItem*> found = cards(page.get());
        QCOMPARE(found.size(), count);
        for (QQuickItem* card : found) {
            QVERIFY(card->height() > 40);
            // Goes from the card to its band and on to the band's clock; a clock that is not
            // running would mean a still placeholder.
            QVERIFY(card->property("band").value<QObject*>()->property("clock").value<QObject*>()->property("running").toBool());
        }
    }

    void switchingTheThemeChangesEveryFill()
    {
        auto page = create("SkeletonLoading { width: 600; height: 900 }");
        QVERIFY(page);
        QQuickItem* card = cards(page.get()).first();
        // Rounds the opacity to whole percent, so the small error of a stored colour does not
        // matter: 0.0801 still gives 8.
        auto percentAlpha = [](QObject* item) { return qRound(item->property("color").value<QColor>().alphaF() * 100); };
        QCOMPARE(percentAlpha(card), 8);
        QCOMPARE(card->property("color").value<QColor>().red(), 158);
        m_registry.context.themeProvider()->setDarkMode(true);
        QCOMPARE(percentAlpha(card), 5);
        QCOMPARE(card->property("color").value<QColor>().red(), 255);
        QCOMPARE(card->property("border").value<QObject*>()->property("width").toInt(), 1);
        QVERIFY(card->property("band").value<QObject*>()->property("dark").toBool());
        // The registry is shared, so a theme left dark would carry over into later tests. The way
        // back is checked too.
        m_registry.context.themeProvider()->setDarkMode(false);
        QCOMPARE(percentAlpha(card), 8);
    }

    void removingThePageReleasesEveryClock()
    {
        auto page = create("SkeletonLoading { width: 600; height: 900 }");
        QVERIFY(page);
        // A QPointer becomes null when its object is destroyed, so the clocks can be checked after
        // the page has gone.
        QList<QPointer<QObject>> clocks;
        for (QQuickItem* card : cards(page.get()))
            clocks << card->property("band").value<QObject*>()->property("clock").value<QObject*>();
        // Also keeps the loop at the end from passing on an empty list.
        QCOMPARE(clocks.size(), 5);
        page.reset();
        for (const auto& clock : clocks)
            QVERIFY(clock.isNull());
    }

private:
    // Members are destroyed in reverse order, so the engine goes first, while the context attached
    // to it still exists. Keep the registry declared before it.
    RegistryFixture m_registry;
    QQmlEngine m_engine;
};

QTEST_MAIN(SkeletonLoadingTest)
#include "skeleton_loading_test.moc"
