/*
 * Checks that the feed keeps Qt's translation catalogue in step with the locale held by
 * LocaleNotifier. Locale changes go in through setLocale, and the result is read back from the
 * feed, from a direct translate call and from a live QML binding. Catalogues act on the whole
 * application, so the last test checks that none outlives its feed.
 */
#include "app/qt_translation_feed.h"
#include "providers/locale_notifier.h"
#include "support/registry_fixture.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Qt's own texts follow the interface language: French from Debian's qt6-translations-l10n,
// English as Qt writes them.
class QtTranslationFeedTest : public QObject {
    Q_OBJECT

    static QString cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

private slots:
    void qtTextsFollowTheInterfaceLanguage()
    {
        RegistryFixture registry;
        LocaleNotifier& language = *registry.context.localeProvider();
        QCOMPARE(language.state(), QStringLiteral("fr"));
        QQmlEngine engine;
        // Declared after the registry and the engine, so it is destroyed before both.
        QtTranslationFeed feed(language, &engine);
        QCOMPARE(feed.installedLanguage(), QStringLiteral("fr"));
        QCOMPARE(cancel(), QStringLiteral("Annuler"));

        // A binding of Qt's QML texts follows the change at once.
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property string text: qsTranslate(\"QPlatformTheme\", \"Open\") }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), QStringLiteral("Ouvrir"));

        QVERIFY(language.setLocale(QStringLiteral("en")).ok());
        // Without a catalogue, translate returns its source text, so English reads as an empty
        // string, not "en".
        QCOMPARE(feed.installedLanguage(), QString());
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        QCOMPARE(object->property("text").toString(), QStringLiteral("Open"));

        QVERIFY(language.setLocale(QStringLiteral("fr")).ok());
        QCOMPARE(cancel(), QStringLiteral("Annuler"));
    }

    void noCatalogueIsLeftInstalledOnceTheFeedIsGone()
    {
        RegistryFixture registry;
        {
            QtTranslationFeed feed(*registry.context.localeProvider(), nullptr);
            QCOMPARE(cancel(), QStringLiteral("Annuler"));
        }
        // The registry still lives and its locale is unchanged, so only the feed's destruction can
        // bring English back.
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }
};

QTEST_GUILESS_MAIN(QtTranslationFeedTest)
#include "qt_translation_feed_test.moc"
