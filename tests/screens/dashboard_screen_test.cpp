/*
 * Drives the complete dashboard screen in a real window by clicks and keys, then reads the outcome
 * from the QML items, found by object name, and from the providers and navigator behind them. Each
 * test builds its own window fixture, so a language, theme or route set in one does not reach the
 * next. What appears or closes over several frames is awaited with the QTRY macros, while the top
 * bar is mostly compared at once, because it must follow the selection without delay.
 */
#include "shell/navigator.h"
#include "app/session_listener.h"
#include "data/models/app_settings.h"
#include "providers/settings_provider.h"
#include "providers/access_code_notifier.h"
#include "providers/locale_notifier.h"
#include "providers/theme_provider.h"
#include "support/quick_window_fixture.h"

#include "shell/shell_page_arguments.h"

#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Names the static plugin so that it is linked in and registered; DashboardScreen could not be
// resolved by the QML engine without it.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

class DashboardScreenTest : public QObject {
    Q_OBJECT

    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    // Reads the list behind the trail, so a comparison covers the number and the order of the
    // crumbs as well as their texts.
    static QStringList crumbs(QuickWindowFixture& ui)
    {
        return ui.find("navBarBreadcrumbs")->property("model").toStringList();
    }

    // The dashboard in an active window, the keyboard on the rail's first entry.
    static bool showWithTheKeyboardOnTheRail(QuickWindowFixture& ui)
    {
        // Failures are returned and not checked with QVERIFY here: that macro would leave only
        // this helper, and the test would go on without a window.
        if (!ui.show("DashboardScreen {}"))
            return false;
        ui.window.requestActivate();
        if (!QTest::qWaitForWindowActive(&ui.window))
            return false;
        ui.find("railEntry1")->forceActiveFocus(Qt::TabFocusReason);
        return true;
    }

private slots:
    void railEntriesSwitchPagesAndTheTopBarFollows()
    {
        // Nobody has given a name in this new fixture, so the home title is the plain one and not
        // the greeting.
        QuickWindowFixture ui;
        QVERIFY(ui.show("DashboardScreen {}"));
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Tableau de bord"));
        QCOMPARE(crumbs(ui), QStringList{"Accueil"});

        ui.click(ui.find("railEntry4"));
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Thème"));
        QCOMPARE(crumbs(ui), (QStringList{"Accueil", "Paramètres", "Thème"}));
        QTRY_VERIFY(ui.find("themeSettingsScreen")); // pages are built over several frames

        // Titles stay French, breadcrumbs follow the language at once.
        QVERIFY(ui.registry.context.localeProvider()->setLocale("en").ok());
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Thème"));
        QCOMPARE(crumbs(ui), (QStringList{"Home", "Settings", "Theme"}));
        QCOMPARE(text(ui.find("railEntry4")), QStringLiteral("Theme"));

        // The page shown before is discarded.
        ui.click(ui.find("railEntry7"));
        QTRY_VERIFY(ui.find("profileScreen"));
        // Checked after the profile page has appeared, so the absence of the theme page means that
        // it was replaced, not that the switch is still under way.
        QVERIFY(!ui.find("themeSettingsScreen"));
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Mon compte"));
    }

    // A rail entry chosen by keyboard hands the keyboard to the page it opens: the next Tab
    // does not go through the rest of the rail.
    void aNewPageTakesTheKeyboard()
    {
        QuickWindowFixture ui;
        QVERIFY(showWithTheKeyboardOnTheRail(ui));
        QTest::keyClick(&ui.window, Qt::Key_Return);
        QTRY_VERIFY(ui.find("projectListScreen"));
        // The focus may be on any control inside the page, hence the test on ancestry and not on
        // one particular item.
        QTRY_VERIFY(ui.find("projectListScreen")->isAncestorOf(ui.window.activeFocusItem()));
    }

    void theHomeTitleGreetsTheUserOfTheDatabaseRecord()
    {
        QuickWindowFixture ui;
        QVERIFY(ui.show("DashboardScreen {}"));
        DbSettings::AppSettingsProvider* record = ui.registry.context.dbAppSettingsProvider();
        // The record is read in the background. The title is compared and the name changed only
        // after a first value has arrived.
        QTRY_VERIFY(record->hasValue());
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Tableau de bord"));

        // Starts from the default settings and changes the name alone, so the other fields of the
        // record keep their defaults, including the accent checked at the end.
        AppSettings named = AppSettings::defaultSettings();
        named.username = QStringLiteral("Alice");
        ui.registry.context.appSettingsNotifierProvider()->updateSettings(named);
        // The name passes through the settings record before it reaches the title, so this
        // comparison waits. The language change after it is expected to show at once.
        QTRY_COMPARE(text(ui.find("navBarTitle")), QStringLiteral("Bonjour, Alice"));
        QVERIFY(ui.registry.context.localeProvider()->setLocale("en").ok());
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Hello, Alice"));

        // The top bar takes its accent from the same record.
        QCOMPARE(ui.find("shellTopBar")->property("accent").value<QColor>(), QColor(0xFF2196F3));
    }

    void theHighlightedSegmentDoesNothingTheOtherFlipsTheTheme()
    {
        QuickWindowFixture ui;
        QVERIFY(ui.show("DashboardScreen {}"));
        ThemeNotifier* theme = ui.registry.context.themeProvider();
        QVERIFY(!theme->state().isDarkMode);
        // The number of writes so far. It must stay the same after the click on the lit segment,
        // which proves that nothing was saved, not even the same value again.
        const int writes = ui.registry.preferences->writeCount();

        ui.click(ui.find("lightSegment"));
        QVERIFY(!theme->state().isDarkMode);
        QCOMPARE(ui.registry.preferences->writeCount(), writes);

        ui.click(ui.find("darkSegment"));
        QVERIFY(theme->state().isDarkMode);
        QVERIFY(ui.find("darkSegment")->property("current").toBool());
        QVERIFY(!ui.find("lightSegment")->property("current").toBool());

        // A second click on the dark segment must leave the theme dark. A control that simply
        // toggled would pass the first click and return to light here.
        ui.click(ui.find("darkSegment"));
        QVERIFY(theme->state().isDarkMode);
        ui.click(ui.find("lightSegment"));
        QVERIFY(!theme->state().isDarkMode);
    }

    void narrowWindowsKeepTheRailInAPanel()
    {
        QuickWindowFixture ui;
        QVERIFY(ui.show("DashboardScreen {}"));
        // Chosen before the window shrinks, so that the title after the resize shows whether the
        // page survived the change of layout.
        ui.click(ui.find("railEntry6"));
        QVERIFY(!ui.find("navigationButton"));

        ui.resize({700, 900});
        QVERIFY(!ui.find("shellRail"));
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Traductions"));
        ui.click(ui.find("navigationButton"));
        QTRY_VERIFY(ui.find("panelRail"));
        // The position goes from 0, closed, to 1, fully open. Waiting for the end keeps the entry
        // from sliding away under the click.
        QTRY_VERIFY(ui.object("navigationPanel")->property("position").toReal() == 1.0);
        // Searches inside the panel only, as the rail there names its entries like the one of the
        // wide layout.
        ui.click(QuickWindowFixture::find(ui.find("panelRail"), "railEntry3"));
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Rapports"));
        QTRY_VERIFY(!ui.object("navigationPanel")->property("visible").toBool());

        // Back in the wide layout, the page chosen in the panel must still be the current one.
        ui.resize({1280, 800});
        QVERIFY(ui.find("shellRail"));
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Rapports"));
    }

    void lockFromAPushedPageLeavesOnlyTheUnlockPage()
    {
        QuickWindowFixture ui;
        AccessCodeNotifier* session = ui.registry.context.accessCodeProvider();
        Navigator* navigator = ui.registry.context.navigator();
        // Ties the session to the navigator: when the session is locked, the listener changes the
        // routes. It has to exist before the session changes that it should follow.
        SessionListener listener(*session, *navigator);
        RegistryFixture::settle();
        std::optional<bool> registered;
        // Registration answers through the callback, and the wait below runs the event loop until
        // then. It leaves an open session, which the lock later closes.
        session->registerUser("tok", "pass word", "ana@example.org", "ana", nullptr, [&](bool ok) { registered = ok; });
        QVERIFY(QTest::qWaitFor([&] { return registered.has_value(); }, 10000));
        // Makes a stack of two routes, the dashboard with the profile over it, so the check at the
        // end shows that the lock clears the whole stack and not just its top.
        navigator->replace(Routes::Dashboard);
        navigator->pushOverShell(Routes::Profile);

        QVERIFY(ui.show("DashboardScreen {}"));
        ui.click(ui.find("railLogout"));
        QTRY_VERIFY(ui.find("sessionLock"));
        // The session dialog counts as one open popup. The lock must bring this back to 0, or the
        // dialog would remain over the unlock page.
        QCOMPARE(navigator->openPopupCount(), 1);
        ui.click(ui.find("sessionLock"));

        QVERIFY(!session->isAuthenticated());
        QCOMPARE(navigator->routes(), QList<Routes::Route>{Routes::Unlock});
        QCOMPARE(navigator->openPopupCount(), 0);
    }

    void theMenuOpensTheProfileForTheAccessCode()
    {
        QuickWindowFixture ui;
        Navigator* navigator = ui.registry.context.navigator();
        QVERIFY(ui.show("DashboardScreen {}"));
        ui.click(ui.find("menuButton"));
        QTRY_VERIFY(ui.find("menuAccessCode"));
        ui.click(ui.find("menuAccessCode"));
        QCOMPARE(navigator->currentRoute(), Routes::Profile);
        // The route alone would not show how the page was opened; its arguments must also ask for
        // a back button, as it lies over the shell.
        QCOMPARE(navigator->stack().last().arguments.value<ShellPageArguments>().showBackButton, true);
        QTRY_VERIFY(!ui.object("navBarMenu")->property("visible").toBool());
    }

    void keyboardReachesAndActivatesTheControls()
    {
        QuickWindowFixture ui;
        QVERIFY(showWithTheKeyboardOnTheRail(ui));
        // One Tab moves from the first entry to the second, so each rail entry is a stop of its
        // own.
        QTest::keyClick(&ui.window, Qt::Key_Tab);
        QVERIFY(ui.find("railEntry2")->hasActiveFocus());
        QTest::keyClick(&ui.window, Qt::Key_Return);
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Calendrier"));
        // The calendar takes the keyboard once built; Space on another entry switches again.
        QTRY_VERIFY(ui.find("projectCalendarScreen"));
        QQuickItem* calendar = ui.find("projectCalendarScreen");
        // isAncestorOf() is false for the item itself, so focus on the page and focus on something
        // inside it are tested separately.
        QTRY_VERIFY(ui.window.activeFocusItem() == calendar || calendar->isAncestorOf(ui.window.activeFocusItem()));
        ui.find("railEntry3")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&ui.window, Qt::Key_Space);
        QCOMPARE(text(ui.find("navBarTitle")), QStringLiteral("Rapports"));

        // Escape closes the session dialog without acting.
        ui.find("railLogout")->forceActiveFocus(Qt::TabFocusReason);
        // The Enter key of the numeric pad, distinct in Qt from the Return key used above; both
        // must activate a control.
        QTest::keyClick(&ui.window, Qt::Key_Enter);
        QTRY_VERIFY(ui.find("sessionCancel"));
        QTest::keyClick(&ui.window, Qt::Key_Escape);
        QTRY_VERIFY(!ui.find("sessionCancel"));
        // The navigator must have let go of the dialog too. A popup still counted here would mean
        // that only its items had gone.
        QCOMPARE(ui.registry.context.navigator()->openPopupCount(), 0);
    }
};

QTEST_MAIN(DashboardScreenTest)
#include "dashboard_screen_test.moc"
