/*
 * Exercises the profile page's form for changing the access code, and the name, letter and e-mail
 * it shows. Most form tests hand the page a recording changeCode service that keeps each call open
 * in m_calls, so the test decides when and how the change ends by invoking the stored callback.
 * The last test binds the page to the registry's real session holder and follows a change through
 * to which code unlocks.
 */
#include "providers/access_code_notifier.h"
#include "screens/dashboard/profile_view_model.h"
#include "support/registry_fixture.h"

#include <QTest>

class ProfileViewModelTest : public QObject {
    Q_OBJECT

    struct Call {
        QString current;
        QString next;
        // Kept until the test invokes it; the page stays busy until then.
        ProfileViewModel::ChangeCodeDone done;
    };
    // Qt Test runs all slots on one object, so this list outlives each test and
    // recordingServices() has to empty it.
    QList<Call> m_calls;

    // No session or settings; every code change is recorded for the test to complete.
    ProfileViewModel::Services recordingServices()
    {
        m_calls.clear();
        // Only changeCode is set; the other services keep their defaults. The lambda holds this,
        // so recorded calls land in the test object.
        return {.changeCode = [this](const QString& current, const QString& next, QObject*,
                                     ProfileViewModel::ChangeCodeDone done) {
            m_calls.append({current, next, std::move(done)});
        }};
    }

    static void fill(ProfileViewModel& profile, const QString& current, const QString& next, const QString& confirm)
    {
        // Opens the form first, then overwrites all three fields, so it also serves to fill a form
        // that an earlier success closed.
        profile.openForm();
        profile.setCurrentCode(current);
        profile.setNewCode(next);
        profile.setConfirmCode(confirm);
    }

private slots:
    void checksRunInOrderBeforeAnyComparison_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("error");
        // All three fields are empty, but only the missing current code is reported: the first
        // failed check ends the run.
        QTest::newRow("all empty") << "" << "" << "" << "Veuillez entrer votre code actuel";
        // "abc" is too short and also differs from "abd"; the length is reported because it is
        // checked before the match.
        QTest::newRow("short new code") << "1234" << "abc" << "abd" << "Le nouveau code doit avoir au moins 4 caractères";
        QTest::newRow("mismatch") << "1234" << "abcd" << "abce" << "Les codes ne correspondent pas";
        // Lengths count UTF-16 units: one character outside the basic plane counts as two.
        QTest::newRow("two emoji is four units") << "1234" << "😀😀" << "😀😁" << "Les codes ne correspondent pas";
    }

    void checksRunInOrderBeforeAnyComparison()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(QString, error);
        ProfileViewModel profile(recordingServices());
        fill(profile, current, next, confirm);
        profile.save();
        QCOMPARE(profile.errorMessage(), error);
        // A form that fails its checks must never reach the service.
        QVERIFY(m_calls.isEmpty());
        QVERIFY(profile.formOpen());
        QVERIFY(!profile.busy());
    }

    void successClosesTheFormAndKeepsTheMessage()
    {
        ProfileViewModel profile(recordingServices());
        fill(profile, " 1234", "abcd ", "abcd ");
        profile.save();
        QVERIFY(profile.busy());
        QCOMPARE(m_calls.size(), 1);
        // Nothing is trimmed.
        QCOMPARE(m_calls[0].current, QStringLiteral(" 1234"));
        QCOMPARE(m_calls[0].next, QStringLiteral("abcd "));
        profile.save(); // ignored while busy
        QCOMPARE(m_calls.size(), 1);
        // Ends the recorded change by hand, the way a service would after accepting the current
        // code.
        m_calls[0].done(true);
        QVERIFY(!profile.busy());
        QVERIFY(!profile.formOpen());
        QCOMPARE(profile.successMessage(), QStringLiteral("Code changé avec succès !"));
        QCOMPARE(profile.errorMessage(), QString());
        QCOMPARE(profile.currentCode(), QString());
        QCOMPARE(profile.newCode(), QString());
        QCOMPARE(profile.confirmCode(), QString());
        profile.openForm();
        // The message outlives both reopening and cancelling the form.
        QCOMPARE(profile.successMessage(), QStringLiteral("Code changé avec succès !"));
        profile.cancel();
        QCOMPARE(profile.successMessage(), QStringLiteral("Code changé avec succès !"));
        // The next save drops it.
        fill(profile, "", "", "");
        // This save is itself refused for its empty fields, yet the old message goes, so it is
        // cleared even when no change is started.
        profile.save();
        QCOMPARE(profile.successMessage(), QString());
    }

    void refusalAndFailureKeepTheFormOpen_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << false << "Code actuel incorrect";
        QTest::newRow("unexpected error") << true << "Erreur lors du changement de code";
    }

    void refusalAndFailureKeepTheFormOpen()
    {
        QFETCH(bool, failed);
        QFETCH(QString, error);
        ProfileViewModel profile(recordingServices());
        fill(profile, "0000", "abcd", "abcd");
        profile.save();
        // A result holding false means the service ran and rejected the current code; a result
        // holding an error means it could not finish. Each has its own message.
        m_calls[0].done(failed ? Result<bool>(Error{"store"}) : Result<bool>(false));
        QCOMPARE(profile.errorMessage(), error);
        QVERIFY(profile.formOpen());
        QVERIFY(!profile.busy());
        // The typed code stays, so the user can correct it instead of entering all three again.
        QCOMPARE(profile.currentCode(), QStringLiteral("0000"));
    }

    void cancelEmptiesTheFormAndDropsTheError()
    {
        ProfileViewModel profile(recordingServices());
        // The missing current code raises the error, while the other two fields give cancel()
        // something to empty.
        fill(profile, "", "abc", "abc");
        profile.save();
        QVERIFY(!profile.errorMessage().isEmpty());
        profile.cancel();
        QVERIFY(!profile.formOpen());
        QCOMPARE(profile.errorMessage(), QString());
        QCOMPARE(profile.newCode(), QString());
        QCOMPARE(profile.confirmCode(), QString());
    }

    void identityFallsBackInOrder()
    {
        // With neither services nor a session user, the page shows its placeholders.
        ProfileViewModel profile;
        QCOMPARE(profile.userName(), QStringLiteral("Utilisateur"));
        QCOMPARE(profile.avatarLetter(), QStringLiteral("U"));
        QCOMPARE(profile.email(), QStringLiteral("Non défini"));
        profile.setSessionUser("bob", "bob@example.org");
        QCOMPARE(profile.userName(), QStringLiteral("bob"));
        QCOMPARE(profile.avatarLetter(), QStringLiteral("B"));
        QCOMPARE(profile.email(), QStringLiteral("bob@example.org"));
        // The display name takes precedence over the session's name, which in turn replaced the
        // placeholder.
        profile.setDisplayUsername("élodie");
        QCOMPARE(profile.userName(), QStringLiteral("élodie"));
        // The letter is upper-cased beyond ASCII: "é" becomes "É".
        QCOMPARE(profile.avatarLetter(), QStringLiteral("É"));
    }

    // The page against the real session holder: the stored user shows, a wrong current code
    // counts as a failed unlock, a right one replaces the code that unlocks.
    void changeCodeThroughTheSession()
    {
        RegistryFixture registry;
        AccessCodeNotifier* session = registry.context.accessCodeProvider();
        RegistryFixture::settle();
        // Empty until the callback runs, which tells "not answered yet" apart from an answer of
        // false.
        std::optional<bool> registered;
        session->registerUser("tok", "pass word", "ana@example.org", "ana", nullptr, [&](bool ok) { registered = ok; });
        QVERIFY(QTest::qWaitFor([&] { return registered.has_value(); }, 10000));
        QVERIFY(*registered);

        ProfileViewModel profile;
        registry.bind(profile);
        // Polled, because the stored user may reach the page only after the event loop has run.
        QTRY_COMPARE(profile.userName(), QStringLiteral("ana"));
        QCOMPARE(profile.email(), QStringLiteral("ana@example.org"));

        fill(profile, "wrong", "abcd", "abcd");
        profile.save();
        QTRY_VERIFY_WITH_TIMEOUT(!profile.busy(), 10000);
        QCOMPARE(profile.errorMessage(), QStringLiteral("Code actuel incorrect"));
        QCOMPARE(session->failedAttempts(), 1);

        // Only the current code is entered again; the refused attempt left "abcd" in the other two
        // fields.
        profile.setCurrentCode("pass word");
        profile.save();
        QTRY_VERIFY_WITH_TIMEOUT(!profile.busy(), 10000);
        QCOMPARE(profile.successMessage(), QStringLiteral("Code changé avec succès !"));
        // The right code sets the count back from 1 to 0.
        QCOMPARE(session->failedAttempts(), 0);

        // Turns the callback into a plain answer by running the event loop until it arrives. No
        // answer within 10 seconds counts as not valid.
        auto validate = [&](const QString& code) {
            std::optional<bool> valid;
            session->validateCode(code, nullptr, [&](bool ok) { valid = ok; });
            if (!QTest::qWaitFor([&] { return valid.has_value(); }, 10000))
                return false;
            return *valid;
        };
        QVERIFY(validate("abcd"));
        // Together with the line above, this shows that the code was replaced and that the old one
        // did not stay valid beside it.
        QVERIFY(!validate("pass word"));
    }
};

QTEST_GUILESS_MAIN(ProfileViewModelTest)
#include "profile_view_model_test.moc"
