/*
 * Checks the language selector twice over: as a view model driven directly, and as a QML item in a
 * window. When bound to a registry, a choice reaches the locale notifier at once but the stored
 * settings record only after an asynchronous write, so the tests mix immediate comparisons with
 * polling ones. The record is read back through the database provider, independently of what the
 * selector displays. The window tests then tie the item's visibility to whether a record could be
 * loaded.
 */
#include "data/models/app_settings.h"
#include "widgets/language_selector_view_model.h"
#include "providers/locale_notifier.h"
#include "providers/settings_provider.h"
#include "support/quick_window_fixture.h"

#include <QFile>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The QML module is a static plugin, so the executable has to import it by name; without this the
// QML engine could not create the module's types.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

class LanguageSelectorTest : public QObject {
    Q_OBJECT

    static std::optional<AppSettings> storedRecord(RegistryFixture& registry)
    {
        // The outer optional tells whether the callback has run, the inner one whether there is a
        // record. The conditional in the callback has the type of the inner optional, so a failed
        // read also sets the outer one, holding an empty record, and ends the wait.
        std::optional<std::optional<AppSettings>> read;
        registry.context.dbAppSettingsProvider()->read(nullptr, [&](const Result<std::optional<AppSettings>>& r) {
            read = r.ok() ? r.value() : std::nullopt;
        });
        // Runs the event loop until the read answers. A timeout after 5 seconds gives the same
        // empty result as a missing record.
        if (!QTest::qWaitFor([&] { return read.has_value(); }, 5000))
            return std::nullopt;
        return *read;
    }

private slots:
    void showsTheRecordsLanguageAndUnofferedCodes()
    {
        LanguageSelectorViewModel selector;
        QVERIFY(!selector.available());
        QCOMPARE(selector.currentIndex(), -1);
        selector.setRecordLocale(QStringLiteral("en"));
        QVERIFY(selector.available());
        QCOMPARE(selector.currentIndex(), 1);
        QCOMPARE(selector.displayText(), QStringLiteral("🇬🇧  English"));
        // A locale that is not on offer has no entry to select, so the index is -1 and the text
        // falls back to the code in capitals: "de" shows as "DE".
        selector.setRecordLocale(QStringLiteral("de"));
        QCOMPARE(selector.currentIndex(), -1);
        QCOMPARE(selector.displayText(), QStringLiteral("DE"));
    }

    void aChoiceShowsAtOnceAndFallsBackWhenItsWriteFails()
    {
        RegistryFixture registry;
        auto selector = registry.viewModel<LanguageSelectorViewModel>();
        LocaleNotifier* locale = registry.context.localeProvider();
        DbSettings::AppSettingsNotifier* writer = registry.context.appSettingsNotifierProvider();
        selector->choose(1); // no record yet: nothing to edit
        QVERIFY(!writer->busy());
        QCOMPARE(locale->state(), QStringLiteral("fr"));

        QTRY_VERIFY(selector->available());
        selector->choose(1);
        // No event loop runs between the choice and these checks, so the write is still pending
        // while the interface language and the index have already moved.
        QVERIFY(writer->busy());
        QCOMPARE(locale->state(), QStringLiteral("en"));
        QCOMPARE(selector->currentIndex(), 1);
        // Reports the failure by hand. The selector drops the pending choice and goes back to
        // index 0, the language the record still holds.
        selector->writeFailed();
        QCOMPARE(selector->currentIndex(), 0);
    }

    void choosingEnglishStoresItInTheRecordAndTheInterface()
    {
        RegistryFixture registry;
        LanguageSelectorViewModel selector;
        registry.bind(selector);
        QTRY_VERIFY(selector.available());
        QCOMPARE(selector.currentIndex(), 0);

        selector.choose(1);

        QCOMPARE(registry.context.localeProvider()->state(), QStringLiteral("en"));
        // The write must finish first, or the read below could still meet the old locale.
        QTRY_COMPARE(registry.context.appSettingsNotifierProvider()->busy(), false);
        QTRY_COMPARE(storedRecord(registry)->locale, QStringLiteral("en"));
        QCOMPARE(selector.currentIndex(), 1);
        // The rest of the record is kept.
        QCOMPARE(storedRecord(registry)->primaryColor, AppSettings::defaultSettings().primaryColor);
    }

    void invisibleWithoutARecord()
    {
        // The store cannot be opened below a file.
        QTemporaryDir scratch;
        QFile blocker(scratch.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QuickWindowFixture ui({480, 300}, scratch.filePath("file/data"));
        QVERIFY(ui.show("Item { LanguageSelector { objectName: \"selector\" } }"));
        // Waits for the failure itself. Checked earlier, the item might be invisible only because
        // loading had not ended.
        QTRY_VERIFY(ui.registry.context.dbAppSettingsProvider()->hasError());
        QQuickItem* selector = ui.root->childItems().first();
        QVERIFY(!selector->isVisible());
        // A hidden item must also ask for no room, or a layout that goes by implicit sizes would
        // leave a gap.
        QCOMPARE(selector->implicitWidth(), 0.0);
        QCOMPARE(selector->implicitHeight(), 0.0);
    }

    void visibleOnceTheRecordHasLoaded()
    {
        QuickWindowFixture ui({480, 300});
        QVERIFY(ui.show("Item { LanguageSelector {} }"));
        QQuickItem* selector = ui.root->childItems().first();
        QTRY_VERIFY(selector->isVisible());
        QVERIFY(selector->implicitHeight() > 0);
        QCOMPARE(ui.find("languageCombo")->property("displayText").toString(), QStringLiteral("🇫🇷  Français"));
    }
};

QTEST_MAIN(LanguageSelectorTest)
#include "language_selector_test.moc"
