#include "app/navigator.h"
#include "app/session_listener.h"
#include "core/access_code_digest.h"
#include "providers/access_code_notifier.h"
#include "screens/auth/login_view_model.h"
#include "screens/auth/unlock_view_model.h"
#include "services/http_exchange.h"
#include "support/quick_page_harness.h"
#include "widgets/toast_service.h"

#include <QQmlComponent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

using namespace std::chrono_literals;
using Reply = FakeHttpServer::Reply;

// The wiring of the login and unlock pages: what the user types and presses reaches the view
// models, and what the view models say shows.
class AuthPagesTest : public QObject {
    Q_OBJECT

    static QString text(QQuickItem* item) { return item->property("text").toString(); }

    static void seedLockedSession(QuickPageHarness& harness, const QString& code)
    {
        harness.registry.credentials->seed(AccessCodeNotifier::kApiTokenKey, QStringLiteral("tok"));
        harness.registry.preferences->seed(AccessCodeNotifier::kCodeHashKey, AccessCodeDigest::hash(code));
        harness.registry.preferences->seed(AccessCodeNotifier::kUsernameKey, QStringLiteral("Ana"));
        QTRY_VERIFY(harness.registry.context.accessCodeProvider()->isLoggedInToApi());
        harness.registry.context.navigator()->replace(QStringLiteral("UnlockScreen"));
    }

private slots:
    void theLogoFallsBackToAnIcon_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("fallback");
        QTest::newRow("shipped logo") << "" << false;
        QTest::newRow("missing image") << "qrc:/no/such/logo.png" << true;
    }

    void theLogoFallsBackToAnIcon()
    {
        QFETCH(QString, source);
        QFETCH(bool, fallback);

        QuickPageHarness harness;
        if (fallback)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot open")));
        QQmlComponent component(&harness.engine);
        component.setData(QStringLiteral("import QtQuick\nimport Plenora\nLogoBox { width: 100; height: 100%1 }")
                              .arg(source.isEmpty() ? QString() : QStringLiteral("; source: \"%1\"").arg(source))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/qt/qml/Plenora/LogoTest.qml")));
        std::unique_ptr<QObject> logo(component.create());
        QVERIFY2(logo, qPrintable(component.errorString()));
        auto* loader = logo->findChild<QObject*>(QStringLiteral("logoFallback"));
        QTRY_COMPARE(loader->property("active").toBool(), fallback);
        QTest::qWait(50);
        QCOMPARE(loader->property("active").toBool(), fallback);
    }

    void typingAndSwitchingTabsKeepsTheFields()
    {
        QuickPageHarness harness;
        QVERIFY(harness.show(QStringLiteral("LoginScreen")));
        auto* viewModel = harness.root()->findChild<LoginViewModel*>();
        QVERIFY(viewModel);
        QQuickItem* email = harness.find("emailField");
        QQuickItem* password = harness.find("passwordField");
        QQuickItem* username = harness.find("usernameField");
        QQuickItem* confirmation = harness.find("confirmationField");

        QVERIFY(!username->isVisible());
        QVERIFY(!confirmation->isVisible());
        harness.type(email, QStringLiteral("ana@example.org"));
        harness.type(password, QStringLiteral("pa ss"));
        QCOMPARE(viewModel->email(), QStringLiteral("ana@example.org"));
        QCOMPARE(viewModel->password(), QStringLiteral("pa ss"));
        QCOMPARE(password->property("echoMode").toInt(), 2); // masked

        harness.click(harness.find("passwordFieldEye"));
        QVERIFY(!viewModel->passwordHidden());
        QCOMPARE(password->property("echoMode").toInt(), 0);

        harness.click(harness.find("registerTab"));
        QVERIFY(viewModel->registerMode());
        QVERIFY(username->isVisible());
        QVERIFY(confirmation->isVisible());
        harness.type(username, QStringLiteral("Ana"));
        harness.type(confirmation, QStringLiteral("pa ss"));

        harness.click(harness.find("loginTab"));
        QVERIFY(!viewModel->registerMode());
        QVERIFY(!username->isVisible());
        QCOMPARE(text(email), QStringLiteral("ana@example.org"));
        QCOMPARE(text(password), QStringLiteral("pa ss"));

        harness.click(harness.find("registerTab"));
        QCOMPARE(text(username), QStringLiteral("Ana"));
        QCOMPARE(text(confirmation), QStringLiteral("pa ss"));
        QCOMPARE(viewModel->confirmation(), QStringLiteral("pa ss"));
    }

    void theSubmitButtonIsDisabledWhileBusy()
    {
        QuickPageHarness harness;
        harness.server.on("POST", "/api/auth/login", Reply::neverAnswer());
        harness.registry.context.httpExchange()->setTimeLimit(600ms);
        QVERIFY(harness.show(QStringLiteral("LoginScreen")));
        QQuickItem* submit = harness.find("submitButton");
        harness.type(harness.find("emailField"), QStringLiteral("ana@example.org"));
        harness.type(harness.find("passwordField"), QStringLiteral("secret"));

        // Enter in a field does not submit.
        harness.press(Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(harness.server.requests().isEmpty());

        harness.click(submit);
        QVERIFY(harness.server.waitForRequests(1));
        QVERIFY(!submit->isEnabled());
        harness.click(submit);
        QTest::qWait(50);
        QCOMPARE(harness.server.requests().size(), 1);

        QTRY_VERIFY(submit->isEnabled());
        QVERIFY(harness.registry.context.toastService()->message().startsWith(
            QStringLiteral("Erreur de connexion au serveur: ")));
    }

    void enterUnlocksAndEveryWrongCodeRestartsTheShake()
    {
        QuickPageHarness harness;
        seedLockedSession(harness, QStringLiteral("secret"));
        QVERIFY(harness.show(QStringLiteral("UnlockScreen")));
        QTRY_VERIFY(harness.find("userBox")->isVisible());
        QQuickItem* code = harness.find("codeField");
        QObject* shake = harness.find<QObject>("shakeAnimation");
        QVERIFY(shake);
        QSignalSpy shakes(shake, SIGNAL(started()));
        auto* viewModel = harness.root()->findChild<UnlockViewModel*>();

        harness.type(code, QStringLiteral("wrong"));
        harness.press(Qt::Key_Return);
        QTRY_COMPARE(shakes.count(), 1);
        QCOMPARE(text(code), QString());
        QVERIFY(harness.root()->property("shakeProgress").toDouble() < 1.0);

        typeText(harness.view.get(), QStringLiteral("again"));
        harness.press(Qt::Key_Enter);
        QTRY_COMPARE(shakes.count(), 2);
        QCOMPARE(harness.registry.context.accessCodeProvider()->failedAttempts(), 2);

        typeText(harness.view.get(), QStringLiteral("secret"));
        harness.press(Qt::Key_Return);
        QTRY_COMPARE(harness.registry.context.navigator()->currentPage(), QStringLiteral("DashboardScreen"));
        QVERIFY(!viewModel->busy());
        QCOMPARE(shakes.count(), 2);
    }

    void otherAccountAsksFirstAndTheDialogClosesWithTheStack()
    {
        QuickPageHarness harness;
        seedLockedSession(harness, QStringLiteral("secret"));
        SessionListener listener(*harness.registry.context.accessCodeProvider(), *harness.registry.context.navigator());
        QVERIFY(harness.show(QStringLiteral("UnlockScreen")));
        Navigator& navigator = *harness.registry.context.navigator();
        QObject* dialog = harness.find<QObject>("logoutDialog");

        harness.click(harness.find("otherAccountButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(navigator.openPopupCount(), 1);
        harness.click(harness.find("cancelLogout"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(navigator.pages(), QStringList{"UnlockScreen"});
        QVERIFY(harness.registry.context.accessCodeProvider()->isLoggedInToApi());

        // A reset of the stack closes the open dialog.
        harness.click(harness.find("otherAccountButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        navigator.resetTo(QStringLiteral("/unlock"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        harness.click(harness.find("otherAccountButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        harness.click(harness.find("confirmLogout"));
        QTRY_COMPARE(navigator.pages(), QStringList{"LoginScreen"});
        QTRY_VERIFY(!harness.registry.credentials->stored(AccessCodeNotifier::kApiTokenKey));
    }
};

QTEST_MAIN(AuthPagesTest)
#include "auth_pages_test.moc"
