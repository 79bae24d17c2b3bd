/*
 * Exercises the unlock page against a session that holds a token but is still locked behind an
 * access code. LockedApp seeds the stores, waits for the session to log in, puts the navigator on
 * the unlock page and only then creates the view model. The tests type codes through unlockWith(),
 * or ask for another account, and read the outcome from toasts, shake signals, routes, session
 * state and stores. A SessionListener is given both session and navigator, so navigation is tested
 * with it in place.
 */
#include "shell/navigator.h"
#include "app/session_listener.h"
#include "core/access_code_digest.h"
#include "providers/access_code_notifier.h"
#include "providers/translation_lookup.h"
#include "screens/auth/unlock_view_model.h"
#include "support/registry_fixture.h"
#include "shell/toast_service.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A locked session (token and digest of `code` stored) on the unlock page.
struct LockedApp {
    // Declared first and so destroyed last: the listener and the view model work on objects that
    // it owns.
    RegistryFixture registry;
    std::unique_ptr<SessionListener> listener;
    std::unique_ptr<UnlockViewModel> viewModel;

    explicit LockedApp(const QString& code, bool withUser = true)
    {
        // The stores are filled before this constructor asks for the session, so that it finds the
        // token and the digest when it loads.
        registry.credentials->seed(AccessCodeNotifier::kApiTokenKey, QStringLiteral("tok"));
        registry.preferences->seed(AccessCodeNotifier::kCodeHashKey, AccessCodeDigest::hash(code));
        if (withUser) {
            registry.preferences->seed(AccessCodeNotifier::kEmailKey, QStringLiteral("ana@example.org"));
            registry.preferences->seed(AccessCodeNotifier::kUsernameKey, QStringLiteral("Ana"));
        }
        AccessCodeNotifier* session = registry.context.accessCodeProvider();
        listener = std::make_unique<SessionListener>(*session, *registry.context.navigator());
        QTRY_VERIFY(session->isLoggedInToApi());
        registry.context.navigator()->replace(Routes::Unlock);
        viewModel = registry.viewModel<UnlockViewModel>();
    }

    AccessCodeNotifier& session() { return *registry.context.accessCodeProvider(); }
    ToastService& toasts() { return *registry.context.toastService(); }
    // The text the interface shows for a translation key in the current language.
    QString text(const char* key, const char* fallback)
    {
        return registry.context.translationsProvider()->t(QString::fromLatin1(key), QString::fromUtf8(fallback));
    }

    void unlockWith(const QString& code)
    {
        viewModel->setCode(code);
        viewModel->unlock();
        // Stops the whole run on a timeout: a failed QVERIFY here would only return from this
        // helper and let the test go on. When the page is not busy, as after a blank code, the
        // wait ends at once.
        if (!QTest::qWaitFor([&] { return !viewModel->busy(); }, 10000))
            qFatal("unlock did not complete");
    }
};

} // namespace

class UnlockViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheStoredUser()
    {
        LockedApp app(QStringLiteral("secret"));
        QSignalSpy user(app.viewModel.get(), &UnlockViewModel::userChanged);
        app.viewModel->load();
        // wait() counts only signals that arrive while it runs, so load() must report from a later
        // turn of the event loop.
        QVERIFY(user.wait());
        QCOMPARE(app.viewModel->username(), QStringLiteral("Ana"));
        QCOMPARE(app.viewModel->email(), QStringLiteral("ana@example.org"));
        QVERIFY(app.viewModel->hasUser());

        LockedApp anonymous(QStringLiteral("secret"), false);
        QSignalSpy none(anonymous.viewModel.get(), &UnlockViewModel::userChanged);
        anonymous.viewModel->load();
        // The signal comes even with no user stored; the page can tell "loaded, nobody" from "not
        // loaded yet".
        QVERIFY(none.wait());
        QVERIFY(!anonymous.viewModel->hasUser());
    }

    void blankCodeIsRefusedWithoutAttempt()
    {
        LockedApp app(QStringLiteral("secret"));
        QSignalSpy shakes(app.viewModel.get(), &UnlockViewModel::shakeRequested);
        app.unlockWith(QStringLiteral("   "));
        QCOMPARE(app.toasts().message(), app.text("enter_access_code", "Veuillez saisir votre code"));
        // A blank code is not an attempt: no failure is counted, nothing shakes and the typed text
        // stays, whereas a wrong code is cleared.
        QCOMPARE(app.session().failedAttempts(), 0);
        QCOMPARE(shakes.count(), 0);
        QCOMPARE(app.viewModel->code(), QStringLiteral("   "));
    }

    void wrongCodesShakeEveryTimeThenTheRightOneUnlocks()
    {
        LockedApp app(QStringLiteral("secret"));
        QSignalSpy shakes(app.viewModel.get(), &UnlockViewModel::shakeRequested);
        for (int attempt = 1; attempt <= 4; ++attempt) {
            // Takes the previous toast down, so that one still visible after the loop was raised
            // by the last attempt.
            app.toasts().dismiss();
            app.unlockWith(QStringLiteral("wrong"));
            QCOMPARE(shakes.count(), attempt);
            QCOMPARE(app.viewModel->code(), QString());
            QCOMPARE(app.toasts().kind(), ToastService::Kind::Error);
            QCOMPARE(app.toasts().message(), app.text("invalid_access_code", "Code incorrect"));
        }
        // Four failures in a row still leave the user on the unlock page.
        QCOMPARE(app.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Unlock});

        // The last wrong attempt's toast is still up: the right code takes it away.
        QVERIFY(app.toasts().visible());
        app.unlockWith(QStringLiteral("secret"));
        // The dashboard takes the place of the unlock page, leaving no route to go back to.
        QCOMPARE(app.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Dashboard});
        QVERIFY(!app.toasts().visible());
        QCOMPARE(app.session().state(), AccessCodeState(true, true, 0));
    }

    void theCodeIsComparedAsTyped_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocks");

        // Spaces count in both directions: one typed too many fails, and so does leaving out those
        // of the stored code.
        QTest::newRow("trailing space typed") << "secret" << "secret " << false;
        QTest::newRow("password with spaces") << " secret " << " secret " << true;
        QTest::newRow("spaces dropped") << " secret " << "secret" << false;
    }

    void theCodeIsComparedAsTyped()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);

        LockedApp app(stored);
        app.unlockWith(typed);
        QCOMPARE(app.session().isAuthenticated(), unlocks);
    }

    void shakeFollowsTheElasticCurveAndAlternates()
    {
        // 10 × elasticIn(t) with period 0.4, negated in the odd twentieths of the shake.
        QCOMPARE(UnlockViewModel::shakeOffset(1.0), 10.0);
        // With t = 0.95 the curve gives 2^-0.5 × sin(0.75π) = 0.5; times 10 that is 5, and the
        // sign is turned.
        QCOMPARE(UnlockViewModel::shakeOffset(0.95), -5.0);
        // Here the curve itself gives -0.25, so the expected -2.5 keeps its sign; at 0.75 it gives
        // -0.125 and the expected 1.25 has it turned.
        QCOMPARE(UnlockViewModel::shakeOffset(0.85), -2.5);
        QCOMPARE(UnlockViewModel::shakeOffset(0.75), 1.25);
        // The factor 10 × 2^-5.5 is about 0.22, and the sine brings it down to about 0.16.
        QVERIFY(std::abs(UnlockViewModel::shakeOffset(0.45)) < 0.2); // still small half-way
        // At the start 10 × 2^-10 is about 0.0098, below the limit whatever the sine.
        QVERIFY(std::abs(UnlockViewModel::shakeOffset(0.0)) < 0.01);
    }

    void anotherAccountEndsOnASingleLoginPage()
    {
        LockedApp app(QStringLiteral("secret"));
        QSignalSpy resets(app.registry.context.navigator(), &Navigator::reset);
        app.viewModel->useAnotherAccount();
        QTRY_COMPARE(app.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Login});
        // Leaves time for a late second navigation to show up before the routes are read again.
        QTest::qWait(20);
        QCOMPARE(app.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Login});
        // A second reset to the login page would leave the same list of routes; only the count
        // gives it away.
        QCOMPARE(resets.count(), 1);
        QVERIFY(!app.registry.credentials->stored(AccessCodeNotifier::kApiTokenKey));
        // The digest goes with the token, so the old code cannot unlock the next account's
        // session.
        QVERIFY(!app.registry.preferences->contains(AccessCodeNotifier::kCodeHashKey));
    }
};

QTEST_MAIN(UnlockViewModelTest)
#include "unlock_view_model_test.moc"
