// Password guessing: sign-in failures counted per e-mail address and per client address
// over a sliding window of 15 minutes on the server's clock, and registrations per client
// address.
#include "test_server.h"

#include <QTest>

using nlohmann::json;

namespace {

// Everything comes from 127.0.0.1 here, so every failure counts for the client address too.
// Alice and Bob have accounts whose password is "motdepasse"; nobody@ has none.
std::string emailOf(const QString& who)
{
    return who.toStdString() + "@example.com";
}

ApiReply login(TestServer& server, const QString& who, bool rightPassword)
{
    return server.post("/api/auth/login",
                       {{"email", emailOf(who)}, {"password", rightPassword ? "motdepasse" : "mauvais-mot"}});
}

std::string header(const ApiReply& reply, const std::string& name)
{
    // A missing header comes back as an empty string, so a comparison in a test fails with a
    // readable message instead of reading past the end of the map.
    const auto found = reply.headers.find(name);
    return found == reply.headers.end() ? std::string() : found->second;
}

} // namespace

// Each test, and each data row, builds its own TestServer, so counts of failures and registrations
// never carry over from one case to the next. Time moves only when a step advances the server's
// clock.
class ServerThrottleTest : public QObject {
    Q_OBJECT

private slots:
    // Each step is "<who> right|wrong <expected status>" or "wait <minutes>".
    void signInFailuresAreThrottled_data()
    {
        QTest::addColumn<QStringList>("steps");
        const QStringList fiveWrong{"alice wrong 401", "alice wrong 401", "alice wrong 401", "alice wrong 401",
                                    "alice wrong 401"};
        // The right password is refused with 429 too: once locked, the reply no longer depends on
        // the password.
        QTest::newRow("five failures lock the e-mail, even with the right password")
            << fiveWrong + QStringList{"alice right 429", "alice wrong 429"};
        QTest::newRow("four failures do not")
            << QStringList{"alice wrong 401", "alice wrong 401", "alice wrong 401", "alice wrong 401",
                           "alice right 200"};
        // After the wait the first four failures are exactly 15 minutes old and must no longer
        // count. If they did, the next failure would be the fifth and the one after it would get
        // 429 instead of 401.
        QTest::newRow("failures further apart than 15 minutes never lock")
            << QStringList{"alice wrong 401", "alice wrong 401", "alice wrong 401", "alice wrong 401", "wait 15",
                           "alice wrong 401", "alice wrong 401", "alice wrong 401", "alice wrong 401",
                           "alice right 200"};
        // The failures fall at minute 0 (one) and minute 5 (four). At minute 14 all five still
        // count; at minute 15 the first one drops out and four remain. The two refused attempts
        // must not count as failures, or the lock would still hold at minute 15.
        QTest::newRow("the lock lasts until the oldest failure is 15 minutes old")
            << QStringList{"alice wrong 401", "wait 5", "alice wrong 401", "alice wrong 401", "alice wrong 401",
                           "alice wrong 401", "alice right 429", "wait 9", "alice right 429", "wait 1",
                           "alice right 200"};
        // Eight failures come from the same client address here, so the success must also take
        // alice's first four out of the address's count; otherwise the address would lock during
        // the second series.
        QTest::newRow("a success clears the e-mail's failures")
            << QStringList{"alice wrong 401", "alice wrong 401", "alice wrong 401", "alice wrong 401",
                           "alice right 200", "alice wrong 401", "alice wrong 401", "alice wrong 401",
                           "alice wrong 401", "alice right 200"};
        // Two failures for alice, two for nobody and one for bob make five for the address, while
        // no e-mail has more than two.
        QTest::newRow("failures for several e-mails lock the client address")
            << QStringList{"alice wrong 401", "alice wrong 401", "nobody wrong 401", "nobody wrong 401",
                           "bob wrong 401", "bob right 429", "alice right 429"};
        // Bob's success leaves nobody's four failures in place, so alice's single failure is the
        // address's fifth and locks bob out as well.
        QTest::newRow("a success does not clear the address's failures for other e-mails")
            << QStringList{"nobody wrong 401", "nobody wrong 401", "nobody wrong 401", "nobody wrong 401",
                           "bob right 200", "alice wrong 401", "bob right 429"};
        QTest::newRow("an unknown e-mail counts like a wrong password")
            << QStringList{"nobody wrong 401", "nobody wrong 401", "nobody wrong 401", "nobody wrong 401",
                           "nobody wrong 401", "nobody right 429"};
        QTest::newRow("the e-mail is counted whatever its case")
            << QStringList{"alice wrong 401", "ALICE wrong 401", "Alice wrong 401", "aLice wrong 401",
                           "alicE wrong 401", "alice right 429"};
    }

    void signInFailuresAreThrottled()
    {
        QFETCH(QStringList, steps);
        TestServer server;
        // Only these two accounts exist; nobody is never registered, so its attempts fail even
        // with "right".
        server.registerUser("Alice", emailOf("alice"));
        server.registerUser("Bob", emailOf("bob"));
        for (const QString& step : steps) {
            const QStringList words = step.split(' ');
            if (words[0] == "wait") {
                // Only the test clock moves, so a 15 minute wait costs no real time.
                server.clock().advance(std::chrono::minutes(words[1].toInt()));
                continue;
            }
            const auto reply = login(server, words[0], words[1] == "right");
            // The step is part of the message because this one line checks every step of a row;
            // the first mismatch ends the row.
            QVERIFY2(reply.status == words[2].toInt(), qPrintable(step + " got " + QString::fromStdString(reply.text)));
        }
    }

    void lockedSignInSaysWhenToRetry()
    {
        TestServer server;
        server.registerUser("Alice", emailOf("alice"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(login(server, "alice", false).status, 401);
        // All five failures carry the same instant, since the clock stood still. After 630 of the
        // window's 900 seconds, 270 remain.
        server.clock().advance(std::chrono::seconds(10 * 60 + 30));
        const auto reply = login(server, "alice", true);
        QCOMPARE(reply.status, 429);
        QCOMPARE(header(reply, "Retry-After"), std::string("270"));
        QCOMPARE_JSON(reply.body["status"], 429);
        // 270 seconds are four and a half minutes, which the message rounds up to 5.
        QCOMPARE_JSON(reply.body["message"], "Trop de tentatives de connexion échouées. Réessayez dans 5 minutes.");
        QVERIFY(reply.body["data"].is_null());
    }

    void registrationsAreThrottledPerClientAddress()
    {
        TestServer server;
        // registerUser throws on a status other than 201, so the loop also checks that the first
        // ten registrations are accepted.
        for (int i = 0; i < 10; ++i)
            server.registerUser("Utilisateur", "user" + std::to_string(i) + "@example.com");
        const json eleventh{{"name", "Onze"}, {"email", "onze@example.com"}, {"password", "motdepasse"},
                            {"password_confirmation", "motdepasse"}};
        const auto refused = server.post("/api/auth/register", eleventh);
        QCOMPARE(refused.status, 429);
        // No time has passed since the ten registrations, so the whole window of 900 seconds is
        // left.
        QCOMPARE(header(refused, "Retry-After"), std::string("900"));
        QCOMPARE_JSON(refused.body["message"], "Trop de comptes créés depuis cette adresse. Réessayez dans 15 minutes.");
        // Nothing was created.
        QCOMPARE(login(server, "onze", true).status, 401);
        // At exactly 15 minutes the ten registrations leave the window, and the same request that
        // was refused now succeeds.
        server.clock().advance(std::chrono::minutes(15));
        QCOMPARE(server.post("/api/auth/register", eleventh).status, 201);
    }
};

PLENORA_SERVER_TEST_MAIN(ServerThrottleTest)
#include "server_throttle_test.moc"
