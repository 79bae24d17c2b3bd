/*
 * Drives AuthApiService against a local HTTP server and checks both directions: the JSON it posts
 * for login and registration, and the Result<SignIn> it makes of what comes back. Except in the
 * closed-port test, the reply is scripted first, then the HttpExchange and the service using it
 * are built. The calls are asynchronous, so each test lets the event loop run until the callback
 * has stored its outcome, and only then examines the outcome or the recorded request. Two data
 * tables cover the shapes of reply, one for login results and one for the field errors of a
 * refused registration.
 */
#include "services/auth_api_service.h"
#include "services/http_exchange.h"
#include "support/error_message.h"
#include "support/fake_http_server.h"

#include <QTcpServer>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;
using Reply = FakeHttpServer::Reply;

namespace {

// The start of an error for a reply that cannot be understood or a server that cannot be reached.
// The tests append the reason to it directly, so the trailing space counts.
const QString kPrefix = QStringLiteral("Erreur de connexion au serveur: ");

// Turns the asynchronous login into a return value by running the event loop until the callback
// has fired. An empty optional means that no callback came within 5 seconds, which is different
// from a Result holding an error, so callers check has_value() before they look at ok().
std::optional<Result<SignIn>> login(AuthApiService& auth, const QString& email = QStringLiteral("ana@example.org"),
                                    const QString& password = QStringLiteral("secret"))
{
    std::optional<Result<SignIn>> outcome;
    auth.login(email, password, nullptr, [&](const Result<SignIn>& result) { outcome = result; });
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 5000))
        return std::nullopt;
    return outcome;
}

} // namespace

class AuthApiServiceTest : public QObject {
    Q_OBJECT

private slots:
    // The password has outer spaces and a non-ASCII letter because it must reach the server
    // exactly as typed: trimming it or encoding it wrongly would change the credentials.
    void loginPostsTheCredentialsAsJson()
    {
        FakeHttpServer server;
        server.on("POST", "/api/auth/login", Reply::json(200, R"({"data":{"token":"t"}})"));
        HttpExchange http;
        AuthApiService auth(&http, server.baseUrl());

        // This only verifies that the callback came, as the optional is what gets tested; the
        // request is recorded by then, so reading requests().at(0) is in range.
        QVERIFY(login(auth, QStringLiteral("ana@example.org"), QStringLiteral(" pass wörd ")));

        const FakeHttpServer::Request& request = server.requests().at(0);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        // No token exists before sign-in, so none may be sent.
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.jsonKeysInOrder(), (QStringList{"email", "password"}));
        QCOMPARE(request.jsonText("email"), QStringLiteral("ana@example.org"));
        QCOMPARE(request.jsonText("password"), QStringLiteral(" pass wörd "));
        FAKE_HTTP_VERIFY(server);
    }

    void registerPostsTheFourMembersInOrder()
    {
        FakeHttpServer server;
        // A base address given with a trailing slash still reaches /api/auth/register.
        server.on("POST", "/api/auth/register",
                  Reply::json(201, R"({"message":"Compte créé","data":{"token":"t2","user":{"name":7}}})"));
        HttpExchange http;
        // With the extra slash, plain concatenation would give //api/auth/register, which is not
        // the scripted path.
        AuthApiService auth(&http, QUrl(server.baseUrl().toString() + QLatin1Char('/')));

        std::optional<Result<SignIn>> outcome;
        auth.registerAccount(QStringLiteral("ana@example.org"), QStringLiteral("Ana"), QStringLiteral("abcd"),
                             QStringLiteral("abcd"), nullptr,
                             [&](const Result<SignIn>& result, const FieldErrors&) { outcome = result; });
        QTRY_VERIFY(outcome.has_value());

        // The page keeps the name the user typed: one of another type in the reply is no fault.
        QVERIFY(outcome->ok());
        QCOMPARE(outcome->value().token, QStringLiteral("t2"));
        // The name 7 is dropped here and registration still succeeds, whereas the login table
        // expects the same member to make a login fail.
        QVERIFY(!outcome->value().userName);
        const FakeHttpServer::Request& request = server.requests().at(0);
        QCOMPARE(request.jsonKeysInOrder(), (QStringList{"name", "email", "password", "password_confirmation"}));
        QCOMPARE(request.jsonText("name"), QStringLiteral("Ana"));
        QCOMPARE(request.jsonText("password_confirmation"), QStringLiteral("abcd"));
        FAKE_HTTP_VERIFY(server);
    }

    // Each row is one raw login reply and the result expected of it. An empty userName or token
    // means that the value must be absent from the SignIn.
    void repliesBecomeResults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message"); // of a failure; the prefix alone: only the prefix is checked
        QTest::addColumn<QString>("userName"); // of a success
        QTest::addColumn<QString>("token");

        const QByteArray json = "application/json";
        // Marks the rows whose reply is malformed. A refusal the server put into words expects
        // those words instead, without the prefix.
        const QString failure = kPrefix;
        QTest::newRow("login accepted") << 200 << json
                                        << QByteArray(R"({"status":200,"message":"Bienvenue","data":{"user":{"name":"Ana"},"token":"abc"}})")
                                        << true << "" << "Ana" << "abc";
        QTest::newRow("401 with only a message") << 401 << json << QByteArray(R"({"message":"Identifiants invalides"})")
                                                 << false << "Identifiants invalides" << "" << "";
        QTest::newRow("429 says when to retry")
            << 429 << json
            << QByteArray(R"({"status":429,"message":"Trop de tentatives. Réessayez dans 15 minutes.","data":null})")
            << false << "Trop de tentatives. Réessayez dans 15 minutes." << "" << "";
        QTest::newRow("refused without message") << 401 << json << QByteArray(R"({"status":401})") << false << "" << ""
                                                 << "";
        // Success does not imply a token: a 200 without data gives a SignIn with neither name nor
        // token, so ok() alone does not prove that one was received.
        QTest::newRow("200 without data") << 200 << json << QByteArray(R"({"status":200})") << true << "" << "" << "";
        // The status member may be missing or null, but when present it has to be a whole number:
        // "success" here and 200.5 in the next row both turn an HTTP 200 into a failure.
        QTest::newRow("status as a string") << 200 << json << QByteArray(R"({"status":"success","data":{"token":"t"}})")
                                            << false << failure << "" << "";
        QTest::newRow("status with a fraction") << 200 << json << QByteArray(R"({"status":200.5})") << false << failure << "" << "";
        QTest::newRow("422 with field errors")
            << 422 << json << QByteArray(R"({"message":"Données invalides","data":{"errors":{"email":["pris"]}}})")
            << false << "Données invalides" << "" << "";
        // Errors of the wrong shape spoil the whole reply, so the prefix is expected and not the
        // message "x".
        QTest::newRow("field errors not an object") << 422 << json << QByteArray(R"({"message":"x","data":{"errors":["pris"]}})")
                                                    << false << failure << "" << "";
        QTest::newRow("500 html page") << 500 << QByteArray("text/html") << QByteArray("<html><body>Erreur</body></html>")
                                       << false << failure << "" << "";
        // Leniency stops at data itself: an array in its place counts as absent, but inside a data
        // object a token or user of the wrong type is a failure, as the rows further down show.
        QTest::newRow("data not an object counts as absent") << 200 << json << QByteArray(R"({"data":[1]})")
                                                             << true << "" << "" << "";
        QTest::newRow("null members count as absent")
            << 200 << json << QByteArray(R"({"status":null,"message":null,"data":{"user":null,"token":null,"errors":null}})")
            << true << "" << "" << "";
        QTest::newRow("user without a name") << 200 << json << QByteArray(R"({"data":{"user":{"name":null},"token":"t"}})")
                                             << true << "" << "" << "t";
        QTest::newRow("token not a string") << 200 << json << QByteArray(R"({"data":{"token":42}})") << false << failure << "" << "";
        QTest::newRow("user not an object") << 200 << json << QByteArray(R"({"data":{"user":"Ana"}})") << false << failure << "" << "";
        // This error has its own wording, which does not begin with kPrefix, so the row gives the
        // full text.
        QTest::newRow("name not a text") << 200 << json << QByteArray(R"({"data":{"user":{"name":7},"token":"t"}})")
                                         << false << "Erreur de connexion: le nom d'utilisateur reçu n'est pas un texte"
                                         << "" << "";
        QTest::newRow("message not a string") << 400 << json << QByteArray(R"({"message":{"fr":"non"}})") << false << failure << "" << "";
        QTest::newRow("top level an array") << 200 << json << QByteArray("[]") << false << failure << "" << "";
        QTest::newRow("empty body") << 200 << json << QByteArray() << false << failure << "" << "";
        // The byte E2 opens a three-byte UTF-8 sequence, and the "c" after it cannot continue one.
        // The literal is split because a hex escape takes in every hex digit that follows, and "c"
        // is one.
        QTest::newRow("invalid utf-8") << 200 << json << QByteArray("{\"message\":\"T\xE2" "che\"}") << false << failure << "" << "";
        // C3 A2 is "â" in UTF-8, the encoding expected when the content type names no charset.
        QTest::newRow("utf-8 without charset") << 401 << json << QByteArray("{\"message\":\"T\xC3\xA2" "che\"}")
                                               << false << "Tâche" << "" << "";
        QTest::newRow("utf-8 name without charset") << 200 << json
                                                    << QByteArray("{\"data\":{\"user\":{\"name\":\"T\xC3\xA2" "che\"}}}")
                                                    << true << "" << "Tâche" << "";
        // The same lone E2 that was invalid above is "â" in ISO-8859-1, so the declared charset
        // must be applied before the JSON is parsed.
        QTest::newRow("latin1 charset") << 401 << QByteArray("application/json; charset=ISO-8859-1")
                                        << QByteArray("{\"message\":\"T\xE2" "che\"}") << false << "Tâche" << "" << "";
    }

    void repliesBecomeResults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QString, userName);
        QFETCH(QString, token);

        FakeHttpServer server;
        server.on("POST", "/api/auth/login", Reply::raw(status, contentType, body));
        HttpExchange http;
        AuthApiService auth(&http, server.baseUrl());
        const std::optional<Result<SignIn>> result = login(auth);
        QVERIFY(result.has_value());

        QCOMPARE(result->ok(), success);
        if (!success) {
            // A message equal to kPrefix asks for a check of the beginning only. The early return
            // below keeps value() from being read on a failed result.
            QVERIFY2(isExpectedError(result->error(), message, kPrefix), qPrintable(result->error()));
            FAKE_HTTP_VERIFY(server);
            return;
        }
        const SignIn& signIn = result->value();
        // Compares presence first, so a value that should be absent fails the test even though the
        // guarded comparison below would accept it when empty.
        QCOMPARE(signIn.userName.has_value(), !userName.isEmpty());
        if (signIn.userName)
            QCOMPARE(*signIn.userName, userName);
        QCOMPARE(signIn.token.has_value(), !token.isEmpty());
        if (signIn.token)
            QCOMPARE(*signIn.token, token);
        FAKE_HTTP_VERIFY(server);
    }

    // The messages of a refused registration, by the server's field names, one per line.
    void fieldErrorsAreReadByField_data()
    {
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("one field") << QByteArray(R"({"password":["Le mot de passe doit contenir au moins 8 caractères."]})")
                                   << QVariantMap{{"password", "Le mot de passe doit contenir au moins 8 caractères."}};
        // Messages of one field are joined by a newline in the order the server gave them: two for
        // email become "Adresse invalide.\nDéjà utilisée.".
        QTest::newRow("several fields, several messages")
            << QByteArray(R"({"email":["Adresse invalide.","Déjà utilisée."],"name":["Ce champ est obligatoire."]})")
            << QVariantMap{{"email", "Adresse invalide.\nDéjà utilisée."}, {"name", "Ce champ est obligatoire."}};
        // A bare string is accepted in place of a list and gives the same result as a list of one.
        QTest::newRow("a single text") << QByteArray(R"({"email":"Déjà utilisée."})")
                                       << QVariantMap{{"email", "Déjà utilisée."}};
        // Numbers, nulls and empty lists leave the field out altogether; it does not appear with
        // an empty text.
        QTest::newRow("no text among the messages") << QByteArray(R"({"email":[1,null],"name":[]})") << QVariantMap{};
    }

    void fieldErrorsAreReadByField()
    {
        QFETCH(QByteArray, errors);
        QFETCH(QVariantMap, expected);
        FakeHttpServer server;
        // The row's fragment is spliced in as the value of "errors"; the closing "}}" ends data
        // and then the whole object.
        server.on("POST", "/api/auth/register",
                  Reply::json(422, R"({"message":"Les données envoyées ne sont pas valides.","data":{"errors":)" + errors + "}}"));
        HttpExchange http;
        AuthApiService auth(&http, server.baseUrl());
        std::optional<Result<SignIn>> outcome;
        FieldErrors fields;
        auth.registerAccount(QStringLiteral("ana@example.org"), QStringLiteral("Ana"), QStringLiteral("court"),
                             QStringLiteral("court"), nullptr, [&](const Result<SignIn>& result, const FieldErrors& read) {
                                 outcome = result;
                                 fields = read;
                             });
        QTRY_VERIFY(outcome.has_value());

        QVERIFY(!outcome->ok());
        // The general message stays the error of the result, and the texts by field travel
        // separately in the callback's second argument.
        QCOMPARE(outcome->error(), QStringLiteral("Les données envoyées ne sont pas valides."));
        // Copied into a QVariantMap to be comparable with the row; a field too many fails as
        // surely as a missing one.
        QVariantMap read;
        for (auto field = fields.begin(); field != fields.end(); ++field)
            read.insert(field.key(), field.value());
        QCOMPARE(read, expected);
        FAKE_HTTP_VERIFY(server);
    }

    void anUnreachableServerIsAConnectionFailure()
    {
        QTcpServer closed;
        // Port 0 lets the system pick a free port. The address is built before close(), because
        // serverPort() gives 0 once the socket no longer listens, and closing it leaves a port
        // where connections are refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        HttpExchange http;
        AuthApiService auth(&http, base);
        const std::optional<Result<SignIn>> result = login(auth);
        QVERIFY(result.has_value());
        QVERIFY(!result->ok());
        // Only the beginning is compared, so whatever follows the reason may vary.
        QVERIFY2(result->error().startsWith(kPrefix + QStringLiteral("connexion refusée")), qPrintable(result->error()));
    }

    void aServerThatNeverAnswersFailsAtTheTimeLimit()
    {
        FakeHttpServer server;
        server.on("POST", "/api/auth/login", Reply::neverAnswer());
        HttpExchange http;
        // Must stay well below the 5 seconds that login() waits; otherwise the helper would give
        // up first and return an empty optional instead of the time-limit error.
        http.setTimeLimit(200ms);
        AuthApiService auth(&http, server.baseUrl());
        const std::optional<Result<SignIn>> result = login(auth);
        QVERIFY(result.has_value());
        QVERIFY(!result->ok());
        QVERIFY2(result->error().startsWith(kPrefix + QStringLiteral("pas de réponse complète")), qPrintable(result->error()));
        FAKE_HTTP_VERIFY(server);
    }
};

// Runs the slots under a QCoreApplication: the network code needs an event loop but no display.
// The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AuthApiServiceTest)
#include "auth_api_service_test.moc"
