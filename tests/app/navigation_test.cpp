/*
 * Checks which page is shown as the session changes, and which input keeps the session open.
 * SessionFixture supplies the notifier, the credentials and a timer that tests fire by hand.
 * SessionListener turns the notifier's state changes into Navigator resets, SplashViewModel picks
 * the first page after a delay, and InactivityFeed watches the application's events and restarts
 * the timer. Routing tests read their result from Navigator::routes(), input tests from the number
 * of timer starts. Each test calls start() on the fixture before it uses the notifier.
 */
#include "app/inactivity_feed.h"
#include "shell/item_detail_arguments.h"
#include "shell/navigator.h"
#include "shell/shell_page_arguments.h"
#include "app/session_listener.h"
#include "screens/splash/splash_view_model.h"
#include "support/session_fixture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

const QString kCode = QStringLiteral("pass word");
const QString kToken = QStringLiteral("tok");

// Stands for a QML dialog: anything with a close() the navigator can call.
class FakePopup : public QObject {
    Q_OBJECT

public:
    bool closed = false;
    // Q_INVOKABLE puts close() in the meta-object, so it can be called by name through a plain
    // QObject pointer, as on a QML object.
    Q_INVOKABLE void close() { closed = true; }
};

// A window that records the input events that reach it.
class RecordingWindow : public QWindow {
public:
    // Large enough for the tests' pointer position, (10, 10), to fall inside.
    RecordingWindow() { resize(100, 100); }
    QList<QEvent::Type> received;

protected:
    bool event(QEvent* event) override
    {
        // Only input is noted; show, resize and similar events pass through unrecorded, so the
        // list shows just what the feed let by.
        if (event->isInputEvent())
            received << event->type();
        return QWindow::event(event);
    }
};

} // namespace

// Lets QVariant hold the type, which the "token" column needs. The macro has to stand at global
// scope, outside the namespace above.
Q_DECLARE_METATYPE(std::optional<QString>)

class NavigationTest : public QObject {
    Q_OBJECT

    // An unlocked user on the shell with a page pushed over it, the listener connected.
    struct UnlockedShell : SessionFixture {
        // Declared before the listener, which is given a reference to it: members are destroyed in
        // reverse order, so the listener goes first.
        Navigator navigator{Routes::Splash};
        std::unique_ptr<SessionListener> listener;

        UnlockedShell()
        {
            start();
            listener = std::make_unique<SessionListener>(*notifier, navigator);
            // QVERIFY would merely return from the constructor and let the test go on with a
            // session that is not unlocked; qFatal ends the run.
            if (!registerUser(kToken, kCode))
                qFatal("could not log in");
            // Leaves two entries, Dashboard and Profile, so a test that finds a single route
            // afterwards knows the whole stack was cleared.
            navigator.replace(Routes::Dashboard);
            navigator.push(Routes::Profile);
        }
    };

private slots:
    void lockWithADialogOpenLeavesOnlyTheUnlockPage()
    {
        UnlockedShell shell;
        FakePopup dialog;
        FakePopup closedMenu;
        shell.navigator.registerPopup(&dialog);
        shell.navigator.registerPopup(&closedMenu);
        // An unregistered popup no longer concerns the navigator: the lock must leave it open,
        // while the dialog still registered is closed and forgotten.
        shell.navigator.unregisterPopup(&closedMenu);
        QSignalSpy resets(&shell.navigator, &Navigator::reset);

        // Plays the end of the inactivity delay. The checks follow without waiting, so the lock
        // and the reset must happen within this call.
        shell.timer->fire();

        QCOMPARE(shell.navigator.routes(), QList<Routes::Route>{Routes::Unlock});
        QCOMPARE(resets.count(), 1);
        QVERIFY(dialog.closed);
        QVERIFY(!closedMenu.closed);
        QCOMPARE(shell.navigator.openPopupCount(), 0);
    }

    void fullLogoutWhileUnlockedGoesToLoginOnly()
    {
        UnlockedShell shell;
        QSignalSpy resets(&shell.navigator, &Navigator::reset);

        shell.logout();

        QCOMPARE(resets.count(), 1);
        QCOMPARE(resets.first().first().value<Routes::Route>(), Routes::Login);
        QCOMPARE(shell.navigator.routes(), QList<Routes::Route>{Routes::Login});
        // Nothing to go back to.
        shell.navigator.pop();
        QCOMPARE(shell.navigator.routes(), QList<Routes::Route>{Routes::Login});
    }

    void listenerRules_data()
    {
        QTest::addColumn<AccessCodeState>("previous");
        QTest::addColumn<AccessCodeState>("next");
        // The navigator starts on Dashboard, so Dashboard in a row means that the listener did
        // nothing.
        QTest::addColumn<Routes::Route>("expected");

        // The first flag is set only when unlocked, the second is false only when logged out. The
        // number differs from 0 just in the wrong code row and the odd last row.
        const AccessCodeState loggedOut(false, false, 0);
        const AccessCodeState locked(false, true, 0);
        const AccessCodeState unlocked(true, true, 0);
        QTest::newRow("logout while unlocked") << unlocked << loggedOut << Routes::Login;
        QTest::newRow("logout while locked") << locked << loggedOut << Routes::Login;
        QTest::newRow("lock") << unlocked << locked << Routes::Unlock;
        QTest::newRow("lock while locked") << locked << locked << Routes::Dashboard;
        QTest::newRow("wrong code") << locked << AccessCodeState(false, true, 1) << Routes::Dashboard;
        QTest::newRow("unlock") << locked << unlocked << Routes::Dashboard;
        QTest::newRow("login") << loggedOut << unlocked << Routes::Dashboard;
        QTest::newRow("logout while logged out") << loggedOut << loggedOut << Routes::Dashboard;
        // The missing second flag decides: though the state also goes from unlocked to not
        // unlocked, the route is Login, not Unlock.
        QTest::newRow("unlocked without token (odd)") << unlocked << AccessCodeState(false, false, 3) << Routes::Login;
    }

    void listenerRules()
    {
        QFETCH(AccessCodeState, previous);
        QFETCH(AccessCodeState, next);
        QFETCH(Routes::Route, expected);

        SessionFixture session;
        session.start();
        Navigator navigator(Routes::Dashboard);
        SessionListener listener(*session.notifier, navigator);
        // Emitting the signal directly allows any pair of states, without having to bring the
        // notifier into them.
        emit session.notifier->stateChanged(previous, next);

        QCOMPARE(navigator.routes(), QList<Routes::Route>{expected});
    }

    void splashRoutesByTheStoredSession_data()
    {
        // An absent token and an empty one are separate cases: the first seeds nothing, the second
        // seeds an empty value. Both lead to Login.
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("unlockedFirst");
        QTest::addColumn<Routes::Route>("expected");

        QTest::newRow("no token") << std::optional<QString>() << false << Routes::Login;
        QTest::newRow("empty token") << std::optional<QString>(QString()) << false << Routes::Login;
        QTest::newRow("token") << std::optional<QString>(kToken) << false << Routes::Unlock;
        QTest::newRow("token, already unlocked") << std::optional<QString>(kToken) << true << Routes::Dashboard;
    }

    void splashRoutesByTheStoredSession()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, unlockedFirst);
        QFETCH(Routes::Route, expected);

        SessionFixture session;
        session.start();
        if (unlockedFirst)
            QVERIFY(session.registerUser(kToken, kCode));
        if (token)
            session.credentials.seed(AccessCodeNotifier::kApiTokenKey, *token);
        Navigator navigator(Routes::Splash);
        // The null pointer means no settings provider; the last value is how long the splash stays
        // before it routes.
        SplashViewModel splash({session.notifier.get(), &navigator, nullptr, 150ms});

        splash.start();
        SessionFixture::settle();
        // The page must not change before the 150 ms have passed, so settle() has to take less
        // than that. The next line then polls until the route arrives.
        QCOMPARE(navigator.currentRoute(), Routes::Splash);
        QTRY_COMPARE(navigator.routes(), QList<Routes::Route>{expected});
    }

    void splashRemovedBeforeTheDelayDecidesNothing()
    {
        SessionFixture session;
        session.start();
        Navigator navigator(Routes::Splash);
        auto splash = std::make_unique<SplashViewModel>(
            SplashViewModel::Services{session.notifier.get(), &navigator, nullptr, 10ms});
        splash->start();
        // Destroyed before its 10 ms are over. Waiting 50 ms gives a delay that outlived the view
        // model time to fire, which would move the navigator off Splash.
        splash.reset();
        QTest::qWait(50);
        QCOMPARE(navigator.routes(), QList<Routes::Route>{Routes::Splash});
    }

    void splashFollowsTheSettingsRecord_data()
    {
        QTest::addColumn<int>("outcome"); // 0: a record, 1: no record, 2: failure
        QTest::addColumn<bool>("darkFlag");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("dark");

        QTest::newRow("dark record") << 0 << true << true << true;
        QTest::newRow("light record") << 0 << false << true << false;
        QTest::newRow("no record") << 1 << false << true << false;
        QTest::newRow("unreadable store") << 2 << false << false << false;
    }

    void splashFollowsTheSettingsRecord()
    {
        QFETCH(int, outcome);
        QFETCH(bool, darkFlag);
        QFETCH(bool, loaded);
        QFETCH(bool, dark);

        DbSettings::AppSettingsProvider::Completion complete;
        // The loader only keeps the completion, so the test chooses when and how the load ends. It
        // captures by reference, hence complete is declared first.
        DbSettings::AppSettingsProvider settings([&](auto done) { complete = done; });
        SessionFixture session;
        session.start();
        Navigator navigator(Routes::Splash);
        // The load begins in the constructor, as start() is never called here. The delay of 10 s
        // is far longer than the test.
        SplashViewModel splash({session.notifier.get(), &navigator, &settings, 10s});

        // While the record loads: not loaded, light.
        QVERIFY(complete);
        QVERIFY(!splash.settingsLoaded());
        QVERIFY(!splash.darkMode());

        AppSettings record;
        record.isDarkMode = darkFlag;
        // Having no record is still an answer: loaded becomes true and the page stays light. A
        // failure leaves loaded false. The flag therefore matters only for outcome 0, where true
        // gives a dark page and false a light one.
        if (outcome == 0)
            complete(std::optional<AppSettings>(record));
        else if (outcome == 1)
            complete(std::optional<AppSettings>());
        else
            complete(Error{QStringLiteral("base illisible")});
        QCOMPARE(splash.settingsLoaded(), loaded);
        QCOMPARE(splash.darkMode(), dark);
    }

    void splashWithAKnownFlagLeavesTheRecordUnread_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }

    void splashWithAKnownFlagLeavesTheRecordUnread()
    {
        QFETCH(bool, dark);
        bool read = false;
        DbSettings::AppSettingsProvider settings([&](auto) { read = true; });
        SessionFixture session;
        session.start();
        Navigator navigator(Routes::Splash);
        // With the flag passed in, the settings count as loaded at once and the provider is not
        // asked. The "light" row makes sure that a known false is not taken for an unknown flag.
        SplashViewModel splash({session.notifier.get(), &navigator, &settings, 10s, dark});

        QVERIFY(splash.settingsLoaded());
        QCOMPARE(splash.darkMode(), dark);
        QVERIFY(!read);
    }

    void inactivityFeed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("restarts");

        QTest::newRow("primary press") << int(QEvent::MouseButtonPress) << true;
        QTest::newRow("primary release (tap)") << int(QEvent::MouseButtonRelease) << true;
        QTest::newRow("key press") << int(QEvent::KeyPress) << true;
        // The sign carries the button: a negative kind means the right one. MouseButtonPress is 2,
        // so this row holds -2, and inactivityFeed() takes the absolute value to get the event
        // type back.
        QTest::newRow("secondary press") << -int(QEvent::MouseButtonPress) << false;
        QTest::newRow("pointer move") << int(QEvent::MouseMove) << false;
        QTest::newRow("wheel") << int(QEvent::Wheel) << false;
    }

    void inactivityFeed()
    {
        QFETCH(int, kind);
        QFETCH(bool, restarts);

        SessionFixture session;
        session.start();
        QVERIFY(session.registerUser(kToken, kCode));
        InactivityFeed feed(*session.notifier);
        // A filter on the application sees an event before the window that it is sent to.
        qApp->installEventFilter(&feed);
        RecordingWindow window;
        const QPointF at(10, 10);
        // Logging in may already have started the timer, so only the difference is compared.
        const int startsBefore = session.timer->starts();

        std::unique_ptr<QEvent> event;
        switch (QEvent::Type(std::abs(kind))) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            const Qt::MouseButton button = kind < 0 ? Qt::RightButton
                                                    : (kind == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton);
            event = std::make_unique<QMouseEvent>(QEvent::Type(std::abs(kind)), at, at, at, button, button,
                                                  Qt::NoModifier);
            break;
        }
        case QEvent::KeyPress:
            event = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            break;
        default:
            event = std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                                  Qt::NoScrollPhase, false);
            break;
        }
        // sendEvent() delivers at once and leaves ownership here, so the event can still be read
        // below.
        QCoreApplication::sendEvent(&window, event.get());
        qApp->removeEventFilter(&feed);

        QCOMPARE(session.timer->starts() - startsBefore, restarts ? 1 : 0);
        QVERIFY(window.received.contains(event->type())); // never consumed
    }

    void pressesWhileLockedLeaveTheTimerAlone()
    {
        SessionFixture session;
        // A token stored before start(), with no login after it, gives a locked session. The click
        // and the key below would restart the timer if it were unlocked.
        session.credentials.seed(AccessCodeNotifier::kApiTokenKey, kToken);
        session.start();
        InactivityFeed feed(*session.notifier);
        qApp->installEventFilter(&feed);
        RecordingWindow window;
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::keyClick(&window, Qt::Key_A);
        qApp->removeEventFilter(&feed);
        QCOMPARE(session.timer->starts(), 0);
    }

    void navigatorOperations()
    {
        Navigator navigator(Routes::Splash);
        navigator.replace(Routes::Dashboard);
        // The arguments must come back equal from the stack entry, where they are held as a
        // QVariant.
        const ItemDetailArguments project{.level = 0, .itemId = 7, .itemName = QStringLiteral("Site web")};
        navigator.push(Routes::ItemDetail, project);
        QCOMPARE(navigator.routes(), (QList<Routes::Route>{Routes::Dashboard, Routes::ItemDetail}));
        QCOMPARE(navigator.stack().last().arguments.value<ItemDetailArguments>(), project);
        navigator.pop();
        QCOMPARE(navigator.routes(), QList<Routes::Route>{Routes::Dashboard});
        // The last page cannot be popped: the stack never becomes empty.
        navigator.pop();
        QCOMPARE(navigator.routes(), QList<Routes::Route>{Routes::Dashboard});

        // The caller passes no arguments; pushOverShell() itself adds those that turn the back
        // button on.
        navigator.pushOverShell(Routes::Profile);
        QCOMPARE(navigator.stack().last().arguments.value<ShellPageArguments>().showBackButton, true);
        // Both entries are dropped, and the new one carries no arguments left over from the page
        // before.
        navigator.resetTo(Routes::Translations);
        QCOMPARE(navigator.routes(), QList<Routes::Route>{Routes::Translations});
        QVERIFY(!navigator.stack().last().arguments.isValid());
    }
};

// The window and its input events need a GUI application, unlike the command-line tests.
QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"
