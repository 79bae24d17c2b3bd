/*
 * Drives the login page's view model against a scripted HTTP server and looks at everything an
 * attempt touches: the request sent, the toast, the messages under the fields, the stored session
 * and the navigator's routes. Most tests fill a LoginPage, submit, wait for the page to be idle
 * with a toast showing, then compare. A refused form must send no request, a failed attempt must
 * store nothing and leave the form filled, and a success must store the session and open the
 * dashboard. The toast of one attempt has to be dismissed before the next is awaited.
 */
#include "shell/navigator.h"
#include "core/access_code_digest.h"
#include "providers/access_code_notifier.h"
#include "screens/auth/login_view_model.h"
#include "services/http_exchange.h"
#include "support/fake_http_server.h"
#include "support/registry_fixture.h"
#include "shell/toast_service.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;
using Reply = FakeHttpServer::Reply;

// Lets a scripted reply be a column of a data-driven test. The macro has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(FakeHttpServer::Reply)

namespace {

// Only the beginning of the message: the cause follows it. The final space is what tells the
// failure test to compare a prefix instead of the whole text.
const QString kServerFailure = QStringLiteral("Erreur de connexion au serveur: ");

// A login page over a fresh registry pointed at a scripted server.
struct LoginPage {
    // The order of the members matters: the registry is given the server's address, and the toast
    // reference comes from the registry's context. The view model is destroyed before the registry
    // it is bound to.
    FakeHttpServer server;
    RegistryFixture registry{{.serverBaseUrl = server.baseUrl()}};
    LoginViewModel viewModel;
    ToastService& toasts = *registry.context.toastService();

    LoginPage()
    {
        registry.bind(viewModel);
        // A fresh navigator is on the splash route. Starting from the login route lets a test tell
        // an attempt that went nowhere from one that opened the dashboard.
        registry.context.navigator()->replace(Routes::Login);
        // Short, so that the reply that never comes ends as a failure well within the ten seconds
        // submitAndSettle allows.
        registry.context.httpExchange()->setTimeLimit(300ms);
    }

    void fill(const QString& email, const QString& password)
    {
        viewModel.setEmail(email);
        viewModel.setPassword(password);
    }

    // Submits and waits until the page is idle again with a toast on screen.
    void submitAndSettle()
    {
        // The wait needs both conditions: the page may be idle before its toast is up. A toast
        // left from an earlier attempt would already meet the second one, so dismiss it before
        // calling this again.
        viewModel.submit();
        QVERIFY(QTest::qWaitFor([&] { return !viewModel.busy() && toasts.visible(); }, 10000));
    }

    // True if even one part of a session is left, so a half-written session counts as stored. The
    // digest and the e-mail are in the preferences, the token in the credential store.
    bool sessionStored() const
    {
        return registry.preferences->contains(AccessCodeNotifier::kCodeHashKey)
            || registry.preferences->contains(AccessCodeNotifier::kEmailKey)
            || registry.credentials->stored(AccessCodeNotifier::kApiTokenKey).has_value();
    }

    // Gives no value both for a missing key and for a read that fails, so callers that dereference
    // the result rely on the key having been written.
    std::optional<QString> stored(const char* key) const
    {
        const auto value = registry.preferences->getString(QString::fromLatin1(key));
        return value.ok() ? value.value() : std::nullopt;
    }
};

} // namespace

class LoginViewModelTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is one run of the test below and breaks the form in a way that must be refused on
    // the page itself. Columns are read back by name and type, so a change here needs the matching
    // QFETCH changed too.
    void checksBeforeAnyRequest_data()
    {
        QTest::addColumn<bool>("registerMode");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field"); // the field the message shows under

        // Spaces alone count as no e-mail.
        QTest::newRow("blank e-mail") << false << "   " << "" << "secret" << "" << "Veuillez saisir un email" << "email";
        QTest::newRow("no password") << false << "a@b.c" << "" << "" << "" << "Veuillez saisir un mot de passe"
                                     << "password";
        // One character short of the login minimum of 4. The row after it does the same for
        // registration, with 7 characters against 8.
        QTest::newRow("three characters") << false << "a@b.c" << "" << "abc" << ""
                                           << "Le mot de passe doit contenir au moins 4 caractères" << "password";
        // An account's password has at least 8 characters, as the server requires.
        QTest::newRow("seven characters, register") << true << "a@b.c" << "Ana" << "abcdefg" << "abcdefg"
                                                    << "Le mot de passe doit contenir au moins 8 caractères" << "password";
        // Two faults at once, a blank name and a wrong confirmation. Only the name is reported,
        // which fixes the order of the checks.
        QTest::newRow("blank name wins over mismatch") << true << "a@b.c" << "  " << "secret12" << "other"
                                                       << "Veuillez saisir un pseudo" << "username";
        // The confirmation differs by a final space alone: passwords are compared exactly, without
        // trimming.
        QTest::newRow("mismatch") << true << "a@b.c" << "Ana" << "secret12" << "secret12 "
                                  << "Les mots de passe ne correspondent pas" << "confirmation";
    }

    void checksBeforeAnyRequest()
    {
        QFETCH(bool, registerMode);
        QFETCH(QString, email);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, field);

        LoginPage page;
        page.viewModel.setRegisterMode(registerMode);
        page.fill(email, password);
        page.viewModel.setUsername(username);
        page.viewModel.setConfirmation(confirmation);

        // Not submitAndSettle: a refusal is immediate, so the toast and the idle state are checked
        // with no wait in between.
        page.viewModel.submit();

        QVERIFY(!page.viewModel.busy());
        QCOMPARE(page.toasts.kind(), ToastService::Kind::Error);
        QCOMPARE(page.toasts.message(), message);
        // A request sent afterwards: once it is answered, a request for the refused form would
        // have arrived too (and failed the test as unscripted).
        page.server.on("GET", "/after", Reply::json(200, "{}"));
        page.registry.context.httpExchange()->send({"GET", QUrl(page.server.baseUrl().toString() + "/after"), {}, {}},
                                                   nullptr, [](const Result<HttpResponse>&) {});
        QVERIFY(page.server.waitForAnswers(1));
        // The single request is the one to /after, so the refused form sent nothing.
        QCOMPARE(page.server.requests().size(), 1);
        QCOMPARE(page.viewModel.password(), password);
        LoginFieldErrors expected;
        // Writes the message into the property named by the row, through the meta-object. An
        // unknown name gives an invalid property, the write returns false and the test fails. The
        // other fields stay empty, so the comparison below also shows that no other field got a
        // message.
        QVERIFY(LoginFieldErrors::staticMetaObject.property(LoginFieldErrors::staticMetaObject.indexOfProperty(qPrintable(field)))
                    .writeOnGadget(&expected, message));
        QCOMPARE(page.viewModel.fieldErrors(), expected);
    }

    // The server's 422 names the fields at fault: each message goes under its field, and
    // typing in a field takes its message away.
    void refusedRegistrationShowsTheServersFieldMessages()
    {
        LoginPage page;
        // The server's field names differ from the page's: name belongs to username and
        // password_confirmation to confirmation. Each field carries a list of messages, here with
        // one entry, and the general message goes to the toast.
        page.server.on("POST", "/api/auth/register",
                       Reply::json(422, R"({"status":422,"message":"Les données envoyées ne sont pas valides.","data":{"errors":{)"
                                        R"("email":["Cette adresse e-mail est déjà utilisée."],"name":["Ce champ est obligatoire."],)"
                                        R"("password":["Le mot de passe doit contenir au moins 8 caractères."],)"
                                        R"("password_confirmation":["La confirmation ne correspond pas au mot de passe."]}}})"));
        page.viewModel.setRegisterMode(true);
        page.fill(QStringLiteral("ana@example.org"), QStringLiteral("secret12"));
        page.viewModel.setUsername(QStringLiteral("Ana"));
        page.viewModel.setConfirmation(QStringLiteral("secret12"));

        page.submitAndSettle();

        QCOMPARE(page.toasts.message(), QStringLiteral("Les données envoyées ne sont pas valides."));
        const LoginFieldErrors expected{.email = "Cette adresse e-mail est déjà utilisée.",
                                        .username = "Ce champ est obligatoire.",
                                        .password = "Le mot de passe doit contenir au moins 8 caractères.",
                                        .confirmation = "La confirmation ne correspond pas au mot de passe."};
        QCOMPARE(page.viewModel.fieldErrors(), expected);

        // Created after the refusal, so it counts only the change caused by typing.
        QSignalSpy changed(&page.viewModel, &LoginViewModel::fieldErrorsChanged);
        page.viewModel.setEmail(QStringLiteral("ana2@example.org"));
        QCOMPARE(changed.count(), 1);
        // Only the e-mail's message may go; the other three stay until their own field is edited
        // or a new attempt starts.
        LoginFieldErrors rest = expected;
        rest.email.clear();
        QCOMPARE(page.viewModel.fieldErrors(), rest);

        // A new attempt starts without the previous messages.
        page.server.on("POST", "/api/auth/register", Reply::json(201, R"({"data":{"token":"t"}})"));
        // submitAndSettle would otherwise take the refusal's toast for the new one.
        page.toasts.dismiss();
        page.submitAndSettle();
        QCOMPARE(page.toasts.message(), QStringLiteral("Inscription réussie !"));
        QCOMPARE(page.viewModel.fieldErrors(), LoginFieldErrors());
    }

    // Where the displayed name comes from: the server's user if it has a name, else the e-mail up
    // to its first @, else the whole e-mail. The rows go through these cases in turn.
    void loginStoresTheSessionAndOpensTheShell_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("token");

        // The spaces around the e-mail must be gone from both the request and the store.
        QTest::newRow("name from the server") << " ana@example.org " << QByteArray(R"({"data":{"token":"t1","user":{"name":"Ana B"}}})")
                                              << "Ana B" << "t1";
        QTest::newRow("no user: local part") << "ana@example.org" << QByteArray(R"({"data":{"token":"t1"}})") << "ana"
                                             << "t1";
        QTest::newRow("no @: whole e-mail") << "ana" << QByteArray(R"({"data":{"token":"t1","user":{}}})") << "ana"
                                            << "t1";
        // With two @ signs the name stops at the first, giving "a". A reply without a token still
        // signs in, with an empty token.
        QTest::newRow("no token: empty token") << "a@b@c" << QByteArray(R"({"message":"ok"})") << "a" << "";
    }

    void loginStoresTheSessionAndOpensTheShell()
    {
        QFETCH(QString, email);
        QFETCH(QByteArray, reply);
        QFETCH(QString, username);
        QFETCH(QString, token);

        LoginPage page;
        page.server.on("POST", "/api/auth/login", Reply::json(200, reply));
        // The spaces are deliberate: unlike the e-mail, the password is sent and hashed exactly as
        // typed.
        page.fill(email, QStringLiteral(" pass "));
        QSignalSpy busy(&page.viewModel, &LoginViewModel::busyChanged);

        page.submitAndSettle();

        // Once when the request starts and once when it ends.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(page.toasts.kind(), ToastService::Kind::Success);
        QCOMPARE(page.toasts.message(), QStringLiteral("Connexion réussie !"));
        // The dashboard is the only route left: it takes the place of the login page, which cannot
        // be gone back to.
        QCOMPARE(page.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Dashboard});
        QCOMPARE(page.server.requests().at(0).jsonText("email"), email.trimmed());
        QCOMPARE(page.server.requests().at(0).jsonText("password"), QStringLiteral(" pass "));
        QCOMPARE(page.stored(AccessCodeNotifier::kUsernameKey), username);
        QCOMPARE(page.stored(AccessCodeNotifier::kEmailKey), email.trimmed());
        // In the row without a token, an empty value must have been stored: an absent one would
        // not compare equal.
        QCOMPARE(page.registry.credentials->stored(AccessCodeNotifier::kApiTokenKey), token);
        // The password is not stored as text, so the digest is checked by verifying the typed
        // password against it, spaces included.
        QVERIFY(AccessCodeDigest::verify(QStringLiteral(" pass "), *page.stored(AccessCodeNotifier::kCodeHashKey)));
        QCOMPARE(page.registry.context.accessCodeProvider()->state(), AccessCodeState(true, true, 0));
        FAKE_HTTP_VERIFY(page.server);
    }

    // On registration the name typed, trimmed, wins over the one in the reply, the opposite of
    // what login does with the server's name.
    void registrationStoresTheTypedName()
    {
        LoginPage page;
        page.server.on("POST", "/api/auth/register",
                       Reply::json(201, R"({"data":{"token":"t2","user":{"name":"Server name"}}})"));
        page.viewModel.setRegisterMode(true);
        page.fill(QStringLiteral("ana@example.org"), QStringLiteral("secret12"));
        page.viewModel.setUsername(QStringLiteral("  Ana  "));
        page.viewModel.setConfirmation(QStringLiteral("secret12"));

        page.submitAndSettle();

        QCOMPARE(page.toasts.message(), QStringLiteral("Inscription réussie !"));
        const FakeHttpServer::Request& request = page.server.requests().at(0);
        // Compares names and order, so a missing, extra or moved key fails.
        QCOMPARE(request.jsonKeysInOrder(), (QStringList{"name", "email", "password", "password_confirmation"}));
        QCOMPARE(request.jsonText("name"), QStringLiteral("Ana"));
        QCOMPARE(page.stored(AccessCodeNotifier::kUsernameKey), QStringLiteral("Ana"));
        QCOMPARE(page.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Dashboard});
    }

    // Replies that must not sign the user in. A message ending in a space is a prefix, any other
    // is the whole toast text.
    void failuresLeaveThePageUsableAndStoreNothing_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");

        QTest::newRow("refused") << Reply::json(401, R"({"message":"Identifiants invalides"})")
                                 << "Identifiants invalides";
        // The toast must appear even with nothing to say, since the wait needs one on screen.
        QTest::newRow("refused without message") << Reply::json(401, R"({})") << "";
        // A text status makes the whole reply unusable, even though the token beside it is well
        // formed.
        QTest::newRow("status of the wrong type") << Reply::json(200, R"({"status":"success","data":{"token":"t"}})")
                                                  << kServerFailure;
        QTest::newRow("token of the wrong type") << Reply::json(200, R"({"data":{"token":42}})") << kServerFailure;
        QTest::newRow("user of the wrong type") << Reply::json(200, R"({"data":{"token":"t","user":"Ana"}})")
                                                << kServerFailure;
        QTest::newRow("array") << Reply::json(200, "[1,2]") << kServerFailure;
        QTest::newRow("HTML error page") << Reply::raw(500, "text/html", "<html>oops</html>") << kServerFailure;
        // The bytes FF and FE never occur in valid UTF-8, so the body contradicts its declared
        // charset.
        QTest::newRow("invalid UTF-8") << Reply::json(200, "{\"message\":\"\xff\xfe\"}", "application/json; charset=utf-8")
                                       << kServerFailure;
        QTest::newRow("never answers") << Reply::neverAnswer() << kServerFailure;
        QTest::newRow("connection closed") << Reply::closeConnection() << kServerFailure;
        // The body is 50 x 1024 x 1024 = 52,428,800 bytes.
        QTest::newRow("50 MB reply") << Reply::generated(50LL * 1024 * 1024, true) << kServerFailure;
        // The only row with the other prefix: a name of the wrong type is reported differently
        // from a user of the wrong type.
        QTest::newRow("name that is not text") << Reply::json(200, R"({"data":{"token":"t","user":{"name":7}}})")
                                               << "Erreur de connexion: ";
    }

    void failuresLeaveThePageUsableAndStoreNothing()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);

        LoginPage page;
        // Every time: the network layer sends the request once more when the server closes
        // the connection without answering.
        page.server.always("POST", "/api/auth/login", reply);
        page.fill(QStringLiteral("ana@example.org"), QStringLiteral("secret"));

        page.submitAndSettle();

        QCOMPARE(page.toasts.kind(), ToastService::Kind::Error);
        // For a prefix, the toast must also be longer than it, so a message that gives no cause
        // fails.
        if (message.endsWith(u' '))
            QVERIFY2(page.toasts.message().startsWith(message) && page.toasts.message().size() > message.size(),
                     qPrintable(page.toasts.message()));
        else
            QCOMPARE(page.toasts.message(), message);
        // Whatever the cause, even an HTML page, the toast stays on one line.
        QVERIFY(!page.toasts.message().contains(u'\n'));
        QVERIFY(!page.sessionStored());
        QCOMPARE(page.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Login});
        QCOMPARE(page.viewModel.email(), QStringLiteral("ana@example.org"));
        QCOMPARE(page.viewModel.password(), QStringLiteral("secret"));

        // Still usable: the next attempt goes out.
        page.server.on("POST", "/api/auth/login", Reply::json(200, R"({"data":{"token":"t"}})"));
        // Clears the failure's toast for the next wait. The single reply just added is expected to
        // be served ahead of the standing one.
        page.toasts.dismiss();
        page.submitAndSettle();
        QCOMPARE(page.toasts.message(), QStringLiteral("Connexion réussie !"));
    }

    void unreachableServer()
    {
        // Listening on port 0 makes the system pick a free port. Closing the socket then leaves a
        // port number with nobody behind it, so the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        RegistryFixture registry({.serverBaseUrl = base});
        auto viewModel = registry.viewModel<LoginViewModel>();
        viewModel->setEmail(QStringLiteral("ana@example.org"));
        viewModel->setPassword(QStringLiteral("secret"));

        viewModel->submit();
        // The request runs in the background, so the page is busy as soon as submit returns; the
        // failure arrives later through the event loop.
        QVERIFY(viewModel->busy());
        QTRY_VERIFY(!viewModel->busy());
        QVERIFY(registry.context.toastService()->message().startsWith(kServerFailure));
        QVERIFY(!registry.preferences->contains(AccessCodeNotifier::kCodeHashKey));
    }

    void storeThatCannotBeWritten()
    {
        LoginPage page;
        page.server.on("POST", "/api/auth/login", Reply::json(200, R"({"data":{"token":"t"}})"));
        // Set before submitting: the server accepts the login and only the local save fails. The
        // user must then stay signed out and on the login page.
        page.registry.preferences->setFailWrites(true);
        page.fill(QStringLiteral("ana@example.org"), QStringLiteral("secret"));

        page.submitAndSettle();

        QCOMPARE(page.toasts.message(), QStringLiteral("Erreur lors de la sauvegarde locale"));
        QCOMPARE(page.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Login});
        QVERIFY(!page.registry.context.accessCodeProvider()->isAuthenticated());
    }

    void aPageClosedDuringTheRequestDoesNothing()
    {
        FakeHttpServer server;
        // The delay leaves time to destroy the page after the request has arrived and before the
        // answer is sent.
        server.on("POST", "/api/auth/login", Reply::json(200, R"({"data":{"token":"t"}})").delayedBy(100ms));
        RegistryFixture registry({.serverBaseUrl = server.baseUrl()});
        auto viewModel = registry.viewModel<LoginViewModel>();
        viewModel->setEmail(QStringLiteral("ana@example.org"));
        viewModel->setPassword(QStringLiteral("secret"));
        viewModel->submit();
        QVERIFY(server.waitForRequests(1));
        // Destroys the view model while its request is under way. The late answer must not reach
        // it, nor show a toast, store a session or navigate.
        viewModel.reset();
        QVERIFY(server.waitForAnswers(1));
        QVERIFY(!registry.context.toastService()->visible());
        QVERIFY(!registry.preferences->contains(AccessCodeNotifier::kCodeHashKey));
        // This test does not move to the login route, so an untouched navigator is still on the
        // splash route.
        QCOMPARE(registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Splash});
    }
};

QTEST_MAIN(LoginViewModelTest)
#include "login_view_model_test.moc"
