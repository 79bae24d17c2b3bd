/*
 * Takes AccessCodeNotifier through the life of a session: start-up, unlocking, registering,
 * changing the code, locking, logging out and disposal. Session holds the preferences, the
 * credential store and a hand-driven timer, and its start() creates the notifier on top of them.
 * Whatever start-up should find must therefore be stored before start() is called. The cases then
 * act on the notifier and compare its state, the recorded publications, the timer and what is left
 * in both stores.
 */
#include "core/access_code_digest.h"
#include "support/session_fixture.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kCode = QStringLiteral("s3cret pass");
const QString kToken = QStringLiteral("tok-123");

// Gives 64 lower-case hex digits with no salt, so the same code always gives the same text.
QString legacyDigest(const QString& code)
{
    return QString::fromLatin1(QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// How the access-code digest is stored before a case runs.
enum class StoredDigest { None, Empty, Current, Legacy, LegacyUpperCase, Garbage };
// Where the server token is stored before a case runs.
enum class StoredToken { None, Empty, Credentials, PreferencesOnly };

} // namespace

// QTest columns accept only types known to Qt's meta-type system. The declarations must stand at
// global scope and before the first addColumn that uses them.
Q_DECLARE_METATYPE(StoredDigest)
Q_DECLARE_METATYPE(StoredToken)

class AccessCodeNotifierTest : public QObject {
    Q_OBJECT

    // The fixture seeded as a case asks, recording every publication.
    struct Session : SessionFixture {
        // Previous and next state of each stateChanged signal, in the order sent. The publication
        // from start-up is included unless a case clears the list.
        QList<std::pair<AccessCodeState, AccessCodeState>> published;

        // Call before start(). None leaves the key absent while Empty stores an empty string, so
        // the cases can show that both count as having no value.
        void seed(StoredToken token, StoredDigest digest)
        {
            switch (token) {
            case StoredToken::None: break;
            case StoredToken::Empty: credentials.seed(AccessCodeNotifier::kApiTokenKey, QString()); break;
            case StoredToken::Credentials: credentials.seed(AccessCodeNotifier::kApiTokenKey, kToken); break;
            case StoredToken::PreferencesOnly: preferences.seed(AccessCodeNotifier::kApiTokenKey, kToken); break;
            }
            const char* hashKey = AccessCodeNotifier::kCodeHashKey;
            switch (digest) {
            case StoredDigest::None: break;
            case StoredDigest::Empty: preferences.seed(hashKey, QString()); break;
            case StoredDigest::Current: preferences.seed(hashKey, AccessCodeDigest::hash(kCode)); break;
            case StoredDigest::Legacy: preferences.seed(hashKey, legacyDigest(kCode)); break;
            case StoredDigest::LegacyUpperCase: preferences.seed(hashKey, legacyDigest(kCode).toUpper()); break;
            // Begins like a current digest but cannot be parsed as one, so checking a code against
            // it must fail cleanly as a wrong code.
            case StoredDigest::Garbage: preferences.seed(hashKey, QStringLiteral("$argon2id$broken")); break;
            }
        }

        // The timer's address is kept before ownership moves to the notifier, so timer is valid
        // only as long as the notifier lives. The signal is connected before settle() lets the
        // pending start-up work run; connected any later, the first publication would be missed.
        void start()
        {
            auto manual = std::make_unique<ManualOneShotTimer>();
            timer = manual.get();
            notifier = std::make_unique<AccessCodeNotifier>(preferences, credentials, std::move(manual));
            QObject::connect(notifier.get(), &AccessCodeNotifier::stateChanged,
                             [this](const AccessCodeState& previous, const AccessCodeState& next) {
                                 published.append({previous, next});
                             });
            settle();
        }

        // A failed read gives the same empty optional as a missing key.
        std::optional<QString> stringPreference(const char* key) const
        {
            const auto value = preferences.getString(QString::fromLatin1(key));
            return value.ok() ? value.value() : std::nullopt;
        }
    };

private slots:
    void olderDigestsArePlainSha256InHex()
    {
        // The digest of "1234", written out so that the stored format is checked without help from
        // legacyDigest().
        const QString stored = QStringLiteral("03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4");
        QVERIFY(AccessCodeDigest::isLegacy(stored));
        QVERIFY(AccessCodeDigest::verify(QStringLiteral("1234"), stored));
        QVERIFY(!AccessCodeDigest::verify(QStringLiteral("1235"), stored));
    }

    void startUpReadsTheStoredSession_data()
    {
        QTest::addColumn<StoredToken>("token");
        QTest::addColumn<StoredDigest>("digest");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("sessionCleared");

        // Being logged in depends on the token alone. The session is cleared only when a digest
        // that is not empty has no usable token beside it: "digest with empty token" clears it,
        // while "empty digest, no token" leaves everything in place.
        QTest::newRow("nothing stored") << StoredToken::None << StoredDigest::None << false << false;
        QTest::newRow("digest without token") << StoredToken::None << StoredDigest::Current << false << true;
        QTest::newRow("digest with empty token") << StoredToken::Empty << StoredDigest::Legacy << false << true;
        QTest::newRow("empty digest, no token") << StoredToken::None << StoredDigest::Empty << false << false;
        QTest::newRow("token without digest") << StoredToken::Credentials << StoredDigest::None << true << false;
        QTest::newRow("token and digest") << StoredToken::Credentials << StoredDigest::Current << true << false;
        QTest::newRow("token in the older place") << StoredToken::PreferencesOnly << StoredDigest::Current << true
                                                  << false;
    }

    void startUpReadsTheStoredSession()
    {
        QFETCH(StoredToken, token);
        QFETCH(StoredDigest, digest);
        QFETCH(bool, loggedIn);
        QFETCH(bool, sessionCleared);

        Session session;
        session.seed(token, digest);
        // Stored in every row, so that there is something to lose when the session is cleared and
        // something to keep when it is not.
        for (const char* key : {AccessCodeNotifier::kEmailKey, AccessCodeNotifier::kUsernameKey,
                                AccessCodeNotifier::kOldPinHashKey, AccessCodeNotifier::kOldPinSaltKey})
            session.preferences.seed(key, QStringLiteral("x"));
        session.preferences.seed("plenora_is_dark_mode", true);
        session.preferences.seed("plenora_locale", QStringLiteral("en"));
        session.preferences.seed(AccessCodeNotifier::kLockTimeoutKey, qint64(45));
        session.start();

        // The three values are unlocked, logged in and failed attempts. Start-up never unlocks,
        // even with both token and digest present.
        QCOMPARE(session.notifier->state(), AccessCodeState(false, loggedIn, 0));
        // Start-up publishes once even when nothing is stored, with the default state as the
        // previous one.
        QCOMPARE(session.published.size(), 1);
        QCOMPARE(session.published.first().first, AccessCodeState());
        QVERIFY(!session.notifier->isInactivityTimerRunning());

        const QStringList sessionKeys{"plenora_email", "plenora_username", "plenora_api_token",
                                      "plenora_code_hash", "user_pin_hash", "pin_salt"};
        for (const QString& key : sessionKeys) {
            // The opposite is not checked for each key, because some rows never store a digest or
            // keep the token only in the credential store.
            if (sessionCleared)
                QVERIFY2(!session.preferences.contains(key), qPrintable(key));
        }
        if (sessionCleared)
            QVERIFY(!session.credentials.stored(AccessCodeNotifier::kApiTokenKey));
        else
            QVERIFY(session.preferences.contains("plenora_email"));
        // What is not part of the session always stays.
        QVERIFY(session.preferences.contains("plenora_is_dark_mode"));
        QVERIFY(session.preferences.contains("plenora_locale"));
        QVERIFY(session.preferences.contains("plenora_lock_timeout_minutes"));

        if (token == StoredToken::PreferencesOnly) {
            // The older place is emptied once the token has been moved.
            QCOMPARE(session.credentials.stored(AccessCodeNotifier::kApiTokenKey), kToken);
            QVERIFY(!session.preferences.contains(AccessCodeNotifier::kApiTokenKey));
        }
    }

    void validateCode_data()
    {
        QTest::addColumn<StoredToken>("token");
        QTest::addColumn<StoredDigest>("digest");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("failedAttempts");

        // A failure is counted only when there is both a token and a digest to check against. The
        // rows marked "not counted" type the right code, are refused all the same and leave the
        // counter at 0.
        QTest::newRow("right code") << StoredToken::Credentials << StoredDigest::Current << kCode << true << 0;
        QTest::newRow("right code, older digest") << StoredToken::Credentials << StoredDigest::Legacy << kCode << true
                                                  << 0;
        QTest::newRow("right code, token in the older place")
            << StoredToken::PreferencesOnly << StoredDigest::Current << kCode << true << 0;
        // Codes are compared exactly as typed: "s3cret pass " with a space at the end is a wrong
        // code and counts as one failure.
        QTest::newRow("trailing space") << StoredToken::Credentials << StoredDigest::Current << kCode + " " << false
                                        << 1;
        QTest::newRow("wrong code, older digest") << StoredToken::Credentials << StoredDigest::Legacy
                                                  << QStringLiteral("nope") << false << 1;
        // The right code is refused here, so the letter case of a stored digest must not be evened
        // out before the check.
        QTest::newRow("older digest in upper case is not a digest")
            << StoredToken::Credentials << StoredDigest::LegacyUpperCase << kCode << false << 1;
        QTest::newRow("unreadable digest") << StoredToken::Credentials << StoredDigest::Garbage << kCode << false << 1;
        QTest::newRow("empty token: not counted") << StoredToken::Empty << StoredDigest::Current << kCode << false << 0;
        QTest::newRow("no token: not counted") << StoredToken::None << StoredDigest::Current << kCode << false << 0;
        QTest::newRow("no digest: not counted") << StoredToken::Credentials << StoredDigest::None << kCode << false
                                                << 0;
        QTest::newRow("empty digest: not counted") << StoredToken::Credentials << StoredDigest::Empty << kCode
                                                   << false << 0;
    }

    void validateCode()
    {
        QFETCH(StoredToken, token);
        QFETCH(StoredDigest, digest);
        QFETCH(QString, typed);
        QFETCH(bool, expected);
        QFETCH(int, failedAttempts);

        Session session;
        session.seed(token, digest);
        session.start();
        // Kept from before the attempt, because a refused code must leave the login as start-up
        // found it.
        const bool loggedIn = session.notifier->isLoggedInToApi();
        // Read after start(), which removes the digest when there is no token. Taken earlier, it
        // would differ from the later reading in those rows.
        const std::optional<QString> digestBefore = session.stringPreference(AccessCodeNotifier::kCodeHashKey);

        QCOMPARE(session.validate(typed), expected);

        const AccessCodeState state = session.notifier->state();
        QCOMPARE(state.failedAttempts(), failedAttempts);
        QCOMPARE(state.isAuthenticated(), expected);
        // "wrong code, older digest" stays logged in because its token is there, while "no token:
        // not counted" was never logged in.
        QCOMPARE(state.isLoggedInToApi(), expected || loggedIn);
        QCOMPARE(session.notifier->isInactivityTimerRunning(), expected);

        const std::optional<QString> digestAfter = session.stringPreference(AccessCodeNotifier::kCodeHashKey);
        // Only a right code can bring the upgrade, since the salted digest is made from the code
        // itself and not from the old digest.
        if (expected && digest == StoredDigest::Legacy) {
            // Upgraded to the salted form, which still takes the same code.
            QVERIFY(digestAfter->startsWith(QStringLiteral("$argon2id$")));
            QVERIFY(AccessCodeDigest::verify(kCode, *digestAfter));
        } else {
            // A right code against a current digest also leaves it untouched; it is not salted and
            // stored again at each unlock.
            QCOMPARE(digestAfter, digestBefore);
        }
    }

    void wrongCodesAreNeverLimited()
    {
        Session session;
        session.seed(StoredToken::Credentials, StoredDigest::Current);
        session.start();
        // The counter goes from 1 to 6 with no upper limit and no waiting time, and the right code
        // is still taken afterwards and sets it back to 0.
        for (int attempt = 1; attempt <= 6; ++attempt) {
            QVERIFY(!session.validate(QStringLiteral("wrong%1").arg(attempt)));
            QCOMPARE(session.notifier->failedAttempts(), attempt);
        }
        QVERIFY(session.validate(kCode));
        QCOMPARE(session.notifier->state(), AccessCodeState(true, true, 0));
    }

    void registerUser_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("failPreferences");
        QTest::addColumn<bool>("failCredentials");
        QTest::addColumn<bool>("expected");

        QTest::newRow("three characters") << QStringLiteral("abc") << kToken << false << false << false;
        QTest::newRow("four characters") << QStringLiteral("abcd") << kToken << false << false << true;
        // Registering accepts an empty token, although start-up treats an empty stored token as
        // none.
        QTest::newRow("empty token still logs in") << QStringLiteral("abcd") << QString() << false << false << true;
        // The minimum of four is counted in UTF-16 units. The emoji takes two, so these three
        // visible characters make 1 + 2 + 1 = 4 and pass.
        QTest::newRow("four UTF-16 units") << QStringLiteral("a\U0001F600b") << kToken << false << false << true;
        QTest::newRow("preferences refuse writes") << QStringLiteral("abcd") << kToken << true << false << false;
        QTest::newRow("credential store refuses") << QStringLiteral("abcd") << kToken << false << true << false;
    }

    void registerUser()
    {
        QFETCH(QString, code);
        QFETCH(QString, token);
        QFETCH(bool, failPreferences);
        QFETCH(bool, failCredentials);
        QFETCH(bool, expected);

        Session session;
        session.start();
        // Drops the publication from start-up, so that a refused registration can be required to
        // publish nothing at all.
        session.published.clear();
        // The stores begin to fail only after start(), so that the failure hits the registration
        // and not start-up.
        session.preferences.setFailWrites(failPreferences);
        session.credentials.setFailing(failCredentials);

        QCOMPARE(session.registerUser(token, code), expected);

        if (!expected) {
            QVERIFY(session.published.isEmpty());
            QCOMPARE(session.notifier->state(), AccessCodeState());
            // A code that is too short is turned down before anything is written. The rows with a
            // failing store get further than that, so they are left out of this check.
            if (code.size() < 4)
                QCOMPARE(session.preferences.writeCount(), 0);
            return;
        }
        QCOMPARE(session.notifier->state(), AccessCodeState(true, true, 0));
        // No lock timeout is stored in this case, so the default of 20 minutes applies.
        QCOMPARE(session.timer->interval(), std::chrono::milliseconds(20min));
        QVERIFY(session.timer->isActive());
        const std::optional<QString> digest = session.stringPreference(AccessCodeNotifier::kCodeHashKey);
        QVERIFY(AccessCodeDigest::verify(code, *digest));
        // The code is stored without trimming, so the same code with a space added does not match.
        QVERIFY(!AccessCodeDigest::verify(code + " ", *digest));
        QCOMPARE(session.stringPreference(AccessCodeNotifier::kEmailKey), QStringLiteral("ana@example.org"));
        QCOMPARE(session.stringPreference(AccessCodeNotifier::kUsernameKey), QStringLiteral("Ana"));
        QCOMPARE(session.credentials.stored(AccessCodeNotifier::kApiTokenKey), token);
        // The token belongs in the credential store alone; no copy may be left in the preferences.
        QVERIFY(!session.preferences.contains(AccessCodeNotifier::kApiTokenKey));

        // Two logins with the same code store different digests: they are salted.
        QVERIFY(session.registerUser(token, code));
        QVERIFY(session.stringPreference(AccessCodeNotifier::kCodeHashKey) != digest);
    }

    void changeCode_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<int>("failedAttempts");

        QTest::newRow("wrong current code") << QStringLiteral("nope") << QStringLiteral("n3w code") << false << false
                                            << 1;
        // The current code is right, so the session is unlocked even though the three-character
        // replacement is refused. Callers cannot take a false answer to mean that the session is
        // still locked.
        QTest::newRow("new code too short") << kCode << QStringLiteral("n3w") << false << true << 0;
        QTest::newRow("accepted") << kCode << QStringLiteral("n3w code") << true << true << 0;
    }

    void changeCode()
    {
        QFETCH(QString, current);
        QFETCH(QString, replacement);
        QFETCH(bool, expected);
        QFETCH(bool, unlocked);
        QFETCH(int, failedAttempts);

        Session session;
        session.seed(StoredToken::Credentials, StoredDigest::Legacy);
        session.start();

        // await() passes in done and returns the value it is called with. The nullptr stands where
        // a caller can name an object whose deletion cancels the callback.
        QCOMPARE(session.await([&](auto done) { session.notifier->changeCode(current, replacement, nullptr, done); }),
                 expected);

        QCOMPARE(session.notifier->isAuthenticated(), unlocked);
        QCOMPARE(session.notifier->failedAttempts(), failedAttempts);
        QCOMPARE(session.timer->isActive(), unlocked);
        const QString digest = *session.stringPreference(AccessCodeNotifier::kCodeHashKey);
        // Exactly one of the two codes must match afterwards. The digests are not compared as
        // text, because the right current code may replace the older digest even when the change
        // itself is refused.
        QCOMPARE(AccessCodeDigest::verify(replacement, digest), expected);
        QCOMPARE(AccessCodeDigest::verify(kCode, digest), !expected);
    }

    void lockTimeoutComesFromThePreferences_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("expectedMs");

        QTest::newRow("absent") << QVariant() << qint64(20 * 60 * 1000);
        QTest::newRow("five minutes") << QVariant(qint64(5)) << qint64(5 * 60 * 1000);
        QTest::newRow("two days") << QVariant(qint64(2880)) << qint64(2880LL * 60 * 1000);
        // A stored -1 gives a very long interval instead of no timer: 31,536,000 seconds, which is
        // 365 days. In milliseconds that is 31,536,000,000, too large for 32 bits, so the value
        // must stay 64 bits wide all the way.
        QTest::newRow("never") << QVariant(qint64(-1)) << qint64(31'536'000LL * 1000);
        // The text "10" is not converted to ten minutes; a value of the wrong type counts as
        // absent and gives the default.
        QTest::newRow("not an integer") << QVariant(QStringLiteral("10")) << qint64(20 * 60 * 1000);
    }

    void lockTimeoutComesFromThePreferences()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, expectedMs);

        Session session;
        // The type of the column value picks the type that is stored. The invalid QVariant of the
        // "absent" row matches neither branch and stores nothing.
        if (stored.typeId() == QMetaType::LongLong)
            session.preferences.seed(AccessCodeNotifier::kLockTimeoutKey, stored.toLongLong());
        else if (stored.isValid())
            session.preferences.seed(AccessCodeNotifier::kLockTimeoutKey, stored.toString());
        session.seed(StoredToken::Credentials, StoredDigest::Current);
        session.start();
        // Unlocking starts the timer, which gives it the interval compared below.
        QVERIFY(session.validate(kCode));
        QCOMPARE(session.timer->interval()->count(), expectedMs);

        // Read once at creation: a later change waits for the next start.
        session.preferences.setInt(AccessCodeNotifier::kLockTimeoutKey, 1);
        // The reset starts the timer again, so a preference read at each start would show up here
        // as 60,000 ms.
        session.notifier->resetInactivityTimer();
        QCOMPARE(session.timer->interval()->count(), expectedMs);
    }

    void inactivityTimerLocksAndOnlyRunsWhileUnlocked()
    {
        Session session;
        session.seed(StoredToken::Credentials, StoredDigest::Current);
        session.start();

        // While locked, a reset is ignored and the count of starts stays at 0.
        session.notifier->resetInactivityTimer();
        QCOMPARE(session.timer->starts(), 0);

        QVERIFY(session.validate(kCode));
        QCOMPARE(session.timer->starts(), 1);
        session.notifier->resetInactivityTimer();
        // While unlocked, each reset starts the timer afresh, so the full interval runs again from
        // the latest activity.
        QCOMPARE(session.timer->starts(), 2);

        session.published.clear();
        // Ends the interval by hand, without any real waiting.
        session.timer->fire();
        // Running out of time locks the session but does not log out: the token stays and the code
        // alone unlocks it again.
        QCOMPARE(session.notifier->state(), AccessCodeState(false, true, 0));
        QCOMPARE(session.published.size(), 1);

        session.notifier->resetInactivityTimer();
        QVERIFY(!session.timer->isActive());

        // Locking again publishes a fresh record all the same.
        session.notifier->lockScreen();
        QCOMPARE(session.published.size(), 2);
        // Previous and next are equal here, so a listener must not take a publication as proof
        // that something changed.
        QCOMPARE(session.published.last().first, session.published.last().second);
    }

    void logoutForgetsOnlyTheSession()
    {
        Session session;
        session.seed(StoredToken::Credentials, StoredDigest::Current);
        session.preferences.seed("plenora_primary_color", qint64(0xFF0052CC));
        session.start();
        QVERIFY(session.registerUser(kToken, kCode));
        // Stored after start-up and registration, so that only the logout can be what removes it.
        session.preferences.seed(AccessCodeNotifier::kOldPinHashKey, QStringLiteral("old"));

        QList<QString> order;
        connect(session.notifier.get(), &AccessCodeNotifier::stateChanged, this,
                [&](const AccessCodeState&, const AccessCodeState& next) {
                    // A failed comparison returns from the lambda before "first" is added, so the
                    // check of the order below fails too.
                    QCOMPARE(next, AccessCodeState(false, false, 0));
                    order << "first";
                });
        connect(session.notifier.get(), &AccessCodeNotifier::stateChanged, this,
                [&](const AccessCodeState&, const AccessCodeState&) { order << "second"; });
        session.logout();

        // Each listener ran once, in the order of connection, so the logout is published as a
        // single step with no state in between.
        QCOMPARE(order, (QList<QString>{"first", "second"}));
        QVERIFY(!session.timer->isActive());
        QVERIFY(!session.credentials.stored(AccessCodeNotifier::kApiTokenKey));
        for (const char* key : {AccessCodeNotifier::kCodeHashKey, AccessCodeNotifier::kEmailKey,
                                AccessCodeNotifier::kUsernameKey, AccessCodeNotifier::kOldPinHashKey})
            QVERIFY2(!session.preferences.contains(key), key);
        QVERIFY(session.preferences.contains("plenora_primary_color"));
        // Even the right code is refused now, because neither the digest nor the token is left to
        // check it against.
        QVERIFY(!session.validate(kCode));
    }

    void logoutDuringAValidationWins()
    {
        Session session;
        session.seed(StoredToken::Credentials, StoredDigest::Current);
        session.start();

        std::optional<bool> validated;
        // Started but not waited for, so that the logout below comes while the answer is still
        // open.
        session.notifier->validateCode(kCode, nullptr, [&](bool ok) { validated = ok; });
        session.logout();
        QVERIFY(QTest::qWaitFor([&] { return validated.has_value(); }, 10000));

        // The caller still gets its answer, but a false one although the code was right. A
        // validation that finishes late must not unlock a session that has been logged out.
        QCOMPARE(*validated, false);
        QCOMPARE(session.notifier->state(), AccessCodeState(false, false, 0));
    }

    void checkApiLoginStatusFollowsTheStoredToken()
    {
        Session session;
        session.start();
        QVERIFY(!session.await([&](auto done) { session.notifier->checkApiLoginStatus(nullptr, done); }));
        QVERIFY(!session.notifier->isLoggedInToApi());

        // Stored behind the notifier's back, so its state can change only through the next check.
        session.credentials.seed(AccessCodeNotifier::kApiTokenKey, kToken);
        QVERIFY(session.await([&](auto done) { session.notifier->checkApiLoginStatus(nullptr, done); }));
        // Finding a token logs in without unlocking, and so the inactivity timer stays off.
        QCOMPARE(session.notifier->state(), AccessCodeState(false, true, 0));
        QVERIFY(!session.timer->isActive());
    }

    void getUserInfo()
    {
        Session session;
        session.preferences.seed(AccessCodeNotifier::kEmailKey, QStringLiteral("ana@example.org"));
        // Put in the older place on purpose: start-up moves it to the credential store, where
        // getUserInfo finds it. The user name is never stored and comes back as an empty optional.
        session.preferences.seed(AccessCodeNotifier::kApiTokenKey, kToken);
        session.start();

        std::optional<UserInfo> info;
        session.notifier->getUserInfo(nullptr, [&](const UserInfo& value) { info = value; });
        QVERIFY(QTest::qWaitFor([&] { return info.has_value(); }, 5000));
        QCOMPARE(*info, (UserInfo{QStringLiteral("ana@example.org"), std::nullopt, kToken}));

        session.credentials.setFailing(true);
        info.reset();
        session.notifier->getUserInfo(nullptr, [&](const UserInfo& value) { info = value; });
        QVERIFY(QTest::qWaitFor([&] { return info.has_value(); }, 5000));
        // When the token cannot be read, the whole record comes back empty, including the e-mail
        // address that the preferences could still supply.
        QCOMPARE(*info, UserInfo{});

        // A caller that is gone by then is not called back.
        auto* page = new QObject;
        bool called = false;
        session.notifier->getUserInfo(page, [&](const UserInfo&) { called = true; });
        // The page is deleted while the request is still open. settle() then lets the pending work
        // finish, so a callback that was not cancelled would be seen.
        delete page;
        Session::settle();
        QVERIFY(!called);
    }

    void nothingIsPublishedAfterDispose()
    {
        Session session;
        session.seed(StoredToken::Credentials, StoredDigest::Current);
        session.start();
        QVERIFY(session.validate(kCode));
        session.notifier->dispose();
        QVERIFY(!session.timer->isActive());
        session.published.clear();
        // After dispose() the lock request is ignored altogether: nothing is published and the
        // state stays unlocked, as it was when disposed.
        session.notifier->lockScreen();
        QVERIFY(session.published.isEmpty());
        QVERIFY(session.notifier->isAuthenticated());
    }
};

QTEST_GUILESS_MAIN(AccessCodeNotifierTest)
#include "access_code_notifier_test.moc"
