/*
 * Checks the appearance and lock-delay settings at two levels. The first tests bind a
 * ThemeSettingsViewModel to a registry and compare its indexes with the notifiers' state and the
 * stored preferences; the last two load the real QML page and work it by mouse and keyboard. In
 * the view-model tests the order is fixed: seed the preferences, create the notifier that reads
 * them, let it settle, and only then bind the page.
 */
#include "providers/app_settings_prefs_provider.h"
#include "providers/locale_notifier.h"
#include "providers/theme_provider.h"
#include "screens/dashboard/theme_settings_view_model.h"
#include "support/quick_window_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// In a static build nothing else refers to the QML module's plugin, so the linker could drop it
// and the page's types would not be found.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

class ThemeSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void swatchesSelectTheStoredPrimaryColour()
    {
        RegistryFixture registry;
        // Stored as a 64-bit integer because an opaque ARGB value such as 0xFF123456 (4279383126)
        // exceeds the signed 32-bit range.
        registry.preferences->seed("plenora_primary_color", qint64(0xFF123456));
        ThemeNotifier* theme = registry.context.themeProvider();
        RegistryFixture::settle();
        ThemeSettingsViewModel page;
        registry.bind(page);
        // The seeded colour matches none of the swatches, so none is marked; -1 stands for that
        // rather than falling back to the first.
        QCOMPARE(page.selectedSwatch(), -1);

        // The index is translated to a colour, 3 giving 0xFF36B37E, and the same value must reach
        // both the notifier and the preferences.
        page.chooseSwatch(3);
        QCOMPARE(theme->state().primaryColorValue, 0xFF36B37Eu);
        QCOMPARE(*registry.preferences->getInt("plenora_primary_color").value(), qint64(0xFF36B37E));
        QCOMPARE(page.selectedSwatch(), 3);

        // A change made elsewhere shows at once.
        theme->toggleDarkMode();
        QVERIFY(page.darkMode());
    }

    // Reset covers colour and dark mode only. Language and lock delay are set to non-default
    // values first, so that a reset reaching too far would show up both in memory and in storage.
    void resetRestoresTheAppearanceOnly()
    {
        RegistryFixture registry;
        registry.preferences->seed("plenora_lock_timeout_minutes", qint64(45));
        ThemeNotifier* theme = registry.context.themeProvider();
        PrefsSettings::AppSettingsNotifier* settings = registry.context.appSettingsPrefsProvider();
        RegistryFixture::settle();
        ThemeSettingsViewModel page;
        registry.bind(page);
        QSignalSpy resets(&page, &ThemeSettingsViewModel::resetCompleted);
        page.chooseDarkMode(true);
        page.chooseSwatch(5);
        page.chooseLanguage("en");
        // The seeded 45 minutes is the entry at index 3; the same index is expected again after
        // the reset.
        QCOMPARE(page.lockIndex(), 3);

        page.resetToDefaults();

        QCOMPARE(resets.count(), 1);
        QCOMPARE(page.selectedSwatch(), 0);
        QVERIFY(!page.darkMode());
        QVERIFY(!theme->state().isDarkMode);
        QCOMPARE(registry.context.localeProvider()->state(), QStringLiteral("en"));
        QCOMPARE(*registry.preferences->getString("plenora_locale").value(), QStringLiteral("en"));
        QCOMPARE(settings->state().lockTimeoutMinutes, 45);
        QCOMPARE(*registry.preferences->getInt("plenora_lock_timeout_minutes").value(), qint64(45));
        QCOMPARE(page.lockIndex(), 3);
    }

    // A stored delay outside the fixed list is appended to it: nine regular choices (0 to 8) plus
    // "7 minutes" at index 9. Choosing a regular delay removes the extra entry.
    void anOddStoredDelayShowsUntilADelayIsChosen()
    {
        RegistryFixture registry;
        registry.preferences->seed("plenora_lock_timeout_minutes", qint64(7));
        // Called for its effect: it creates the notifier, so that the seeded delay is loaded
        // during settle().
        registry.context.appSettingsPrefsProvider();
        RegistryFixture::settle();
        ThemeSettingsViewModel page;
        registry.bind(page);
        QCOMPARE(page.lockChoices().size(), 10);
        QCOMPARE(page.lockChoices().last(), QStringLiteral("7 minutes"));
        QCOMPARE(page.lockIndex(), 9);

        page.chooseLockDelay(9); // the odd delay itself is not a choice
        QCOMPARE(*registry.preferences->getInt("plenora_lock_timeout_minutes").value(), qint64(7));

        // Index 8 is "Jamais", stored as -1 and not as a number of minutes. The list shrinks from
        // 10 entries to 9, and the index still points at the entry chosen.
        page.chooseLockDelay(8);
        QCOMPARE(*registry.preferences->getInt("plenora_lock_timeout_minutes").value(), qint64(-1));
        QCOMPARE(page.lockChoices().size(), 9);
        QCOMPARE(page.lockChoices().at(page.lockIndex()), QStringLiteral("Jamais"));
    }

    // Follows a click from the page to the notifier and back: the theme takes the colour, and the
    // "selected" property of both swatches must follow it.
    void thePageAppliesSwatchesAndShowsTheResetNotice()
    {
        QuickWindowFixture ui;
        QVERIFY(ui.show("ThemeSettingsScreen {}"));
        ThemeNotifier* theme = ui.registry.context.themeProvider();
        QVERIFY(ui.find("swatch0")->property("selected").toBool());

        ui.click(ui.find("swatch6"));
        QCOMPARE(theme->state().primaryColorValue, 0xFFE91E63u);
        QVERIFY(ui.find("swatch6")->property("selected").toBool());
        QVERIFY(!ui.find("swatch0")->property("selected").toBool());

        ui.click(ui.find("darkModeSwitch"));
        QVERIFY(theme->state().isDarkMode);

        QQuickItem* reset = ui.find("resetButton");
        // Key events go to the item with active focus, so the button needs it before Return is
        // sent.
        reset->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&ui.window, Qt::Key_Return);
        QVERIFY(!theme->state().isDarkMode);
        QVERIFY(ui.find("swatch0")->property("selected").toBool());
        QObject* notice = ui.object("resetMessage");
        // The notice may appear some turns of the event loop later, whereas the reset itself is
        // checked at once.
        QTRY_VERIFY(notice->property("visible").toBool());
        QCOMPARE(notice->property("text").toString(), QStringLiteral("Paramètres réinitialisés"));
    }

    void theSwitchAndTheDelayListWorkFromTheKeyboard()
    {
        QuickWindowFixture ui;
        QVERIFY(ui.show("ThemeSettingsScreen {}"));
        ui.find("darkModeSwitch")->forceActiveFocus(Qt::TabFocusReason);
        // Return and Space must each toggle the switch: the first turns dark mode on, the second
        // turns it off again.
        QTest::keyClick(&ui.window, Qt::Key_Return);
        QVERIFY(ui.registry.context.themeProvider()->state().isDarkMode);
        QTest::keyClick(&ui.window, Qt::Key_Space);
        QVERIFY(!ui.registry.context.themeProvider()->state().isDarkMode);

        QQuickItem* delays = ui.find("lockDelayCombo");
        delays->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&ui.window, Qt::Key_Return);
        QVERIFY(delays->hasActiveFocus());
        // The popup must be open before the next keys are sent, since Down and Return are meant
        // for its list.
        QTRY_VERIFY(delays->property("popup").value<QObject*>()->property("visible").toBool());
        QTest::keyClick(&ui.window, Qt::Key_Down);
        QTest::keyClick(&ui.window, Qt::Key_Return);
        // Return, Down, Return opens the list, moves one entry and accepts it. One step reaches
        // index 3, 45 minutes, so the list starts from index 2.
        QTRY_COMPARE(ui.registry.context.appSettingsPrefsProvider()->state().lockTimeoutMinutes, 45);
        QCOMPARE(delays->property("currentIndex").toInt(), 3);
        QVERIFY(!delays->property("popup").value<QObject*>()->property("visible").toBool());
    }

};

QTEST_MAIN(ThemeSettingsTest)
#include "theme_settings_test.moc"
