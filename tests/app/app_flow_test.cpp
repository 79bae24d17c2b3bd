#include "app/app_context.h"
#include "app/app_startup.h"
#include "shell/navigator.h"
#include "core/access_code_digest.h"
#include "platform/file_preference_store.h"
#include "platform/memory_credential_store.h"
#include "providers/access_code_notifier.h"
#include "providers/theme_data_provider.h"
#include "support/fake_http_server.h"
#include "support/type_text.h"
#include "shell/toast_service.h"

#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

using namespace std::chrono_literals;
using Reply = FakeHttpServer::Reply;

// The application as main() assembles it (registry, root view, session listener, inactivity
// feed), over temporary folders and a scripted server: splash, login, shell, lock, unlock,
// logout.
class AppFlowTest : public QObject {
    Q_OBJECT

    // The page on top of the root window's stack.
    static QQuickItem* currentPage(QQuickWindow* window)
    {
        auto* stack = window->findChild<QQuickItem*>(QStringLiteral("rootStack"));
        return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    }

    static bool showing(QQuickWindow* window, const char* objectName)
    {
        QQuickItem* page = currentPage(window);
        return page && page->objectName() == QLatin1String(objectName) && page->opacity() == 1.0;
    }

    static QQuickItem* item(QQuickWindow* window, const char* objectName)
    {
        return currentPage(window)->findChild<QQuickItem*>(QString::fromLatin1(objectName));
    }

    static bool dialogOpen(QQuickWindow* window, const char* objectName)
    {
        QObject* dialog = currentPage(window)->findChild<QObject*>(QString::fromLatin1(objectName));
        return dialog && dialog->property("opened").toBool();
    }

    // Whether the root stack holds the page of `route` loaded ahead and ready to build.
    static bool prepared(QQuickWindow* window, Routes::Route route)
    {
        auto* stack = window->findChild<QQuickItem*>(QStringLiteral("rootStack"));
        const QJSValue pages = stack->property("preparedPages").value<QJSValue>();
        auto* component = qobject_cast<QQmlComponent*>(pages.property(static_cast<quint32>(route)).toQObject());
        return component && component->isReady();
    }

    static void click(QQuickWindow* window, QQuickItem* target)
    {
        // Layouts place their items when the window polishes; until then positions are stale.
        QQuickTest::qWaitForPolish(window);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Whether the keyboard is in the field `name` (its input, for a labelled field).
    static bool keyboardIn(QQuickWindow* window, const char* name)
    {
        QQuickItem* focused = window->activeFocusItem();
        QQuickItem* field = item(window, name);
        return focused && field && (focused == field || field->isAncestorOf(focused));
    }

    static void type(QQuickWindow* window, QQuickItem* field, const QString& text)
    {
        click(window, field);
        typeText(window, text);
    }

private slots:
    void splashLoginShellLockUnlockLogout()
    {
        FakeHttpServer server;
        server.on("POST", "/api/auth/login",
                  Reply::json(200, R"({"status":200,"message":"ok","data":{"token":"tok-e2e","user":{"name":"Ana"}}})"));
        server.on("POST", "/api/auth/logout", Reply::json(200, R"({"status":200,"message":"ok","data":null})"));
        // The home page loads its figures each time it shows; empty answers are enough here.
        server.always("GET", "/api/dashboard/stats", Reply::json(200, R"({"data":{"stats":{}}})"));
        server.always("GET", "/api/dashboard/upcoming", Reply::json(200, R"({"data":{"upcoming_tasks":[]}})"));
        server.always("GET", "/api/projects", Reply::json(200, R"({"data":{"projects":[]}})"));
        server.always("GET", "/api/events", Reply::eventStream());
        QTemporaryDir config;
        QTemporaryDir data;
        auto credentials = std::make_shared<MemoryCredentialStore>();
        auto preferences = std::make_shared<FilePreferenceStore>(config.filePath(QStringLiteral("preferences.json")));

        PlatformAdapters adapters;
        adapters.preferences = preferences;
        adapters.credentials = credentials;
        adapters.clock = std::make_shared<SystemClock>();
        adapters.serverBaseUrl = server.baseUrl();
        adapters.dataDir = data.path();
        AppStartup startup(std::move(adapters));
        startup.context().setSplashDelay(300ms);

        bool shown = false;
        startup.start([&](bool ok) { shown = ok; });
        QVERIFY(shown);
        QQuickWindow* window = startup.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->title(), QStringLiteral("Plenora"));
        // Plain texts are drawn in the theme's font, like the controls.
        QCOMPARE(QGuiApplication::font().family(), startup.context().themeDataProvider()->fontFamily());
        QVERIFY(showing(window, "splashScreen"));
        Navigator& navigator = *startup.context().navigator();

        // No token stored: the splash screen gives way to the login page.
        QTRY_VERIFY(showing(window, "loginScreen"));
        QCOMPARE(navigator.routes(), QList<Routes::Route>{Routes::Login});
        // A first start reaches the login page without creating the local store.
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("plenora_database.db"))));
        // The page opens with the keyboard in the e-mail field: no pointing needed.
        QTRY_VERIFY(keyboardIn(window, "emailField"));
        typeText(window, QStringLiteral("  ana@example.org "));
        type(window, item(window, "passwordField"), QStringLiteral("s3cret!"));
        click(window, item(window, "submitButton"));

        QTRY_VERIFY(showing(window, "dashboardScreen"));
        QTRY_VERIFY(QFile::exists(data.filePath(QStringLiteral("plenora_database.db"))));
        QCOMPARE(startup.context().toastService()->message(), QStringLiteral("Connexion réussie !"));
        // The home page opens projects: the frame and the project page are loaded ahead.
        QTRY_VERIFY(prepared(window, Routes::DetailFrame) && prepared(window, Routes::ItemDetail));
        // The toast stays on screen over the page that replaced the login page.
        auto* toast = window->findChild<QQuickItem*>(QStringLiteral("toast"));
        QVERIFY(toast);
        QTRY_VERIFY(toast->isVisible() && toast->opacity() == 1.0);
        QCOMPARE(toast->findChild<QQuickItem*>(QStringLiteral("toastMessage"))->property("text").toString(),
                 QStringLiteral("Connexion réussie !"));
        QCOMPARE(server.requests().at(0).jsonText("email"), QStringLiteral("ana@example.org"));
        QCOMPARE(credentials->stored(AccessCodeNotifier::kApiTokenKey), QStringLiteral("tok-e2e"));
        FilePreferenceStore onDisk(preferences->filePath());
        QCOMPARE(onDisk.getString(AccessCodeNotifier::kUsernameKey).value(), QStringLiteral("Ana"));
        QVERIFY(!onDisk.contains(AccessCodeNotifier::kApiTokenKey));
        QVERIFY(AccessCodeDigest::verify(QStringLiteral("s3cret!"),
                                         *onDisk.getString(AccessCodeNotifier::kCodeHashKey).value()));

        // The inactivity timer runs while unlocked. Its expiry with the session dialog open
        // leaves the unlock page alone, the dialog closed.
        AccessCodeNotifier& session = *startup.context().accessCodeProvider();
        QVERIFY(session.isInactivityTimerRunning());
        click(window, item(window, "railLogout"));
        QTRY_VERIFY(dialogOpen(window, "sessionDialog"));
        QCOMPARE(navigator.openPopupCount(), 1);
        QPointer<QObject> sessionDialog = currentPage(window)->findChild<QObject*>(QStringLiteral("sessionDialog"));
        session.lockScreen();
        QCOMPARE(navigator.routes(), QList<Routes::Route>{Routes::Unlock});
        QCOMPARE(navigator.openPopupCount(), 0);
        QTRY_VERIFY(showing(window, "unlockScreen"));
        QTRY_VERIFY(!sessionDialog || !sessionDialog->property("visible").toBool());
        QTRY_VERIFY(item(window, "userBox")->isVisible());

        // Unlock with the password, typed straight away, Enter in the field.
        QTRY_VERIFY(keyboardIn(window, "codeField"));
        typeText(window, QStringLiteral("s3cret!"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(showing(window, "dashboardScreen"));
        QVERIFY(session.isAuthenticated());

        // Lock by hand from the session dialog, unlock again, then disconnect completely.
        click(window, item(window, "railLogout"));
        QTRY_VERIFY(dialogOpen(window, "sessionDialog"));
        click(window, item(window, "sessionLock"));
        QTRY_VERIFY(showing(window, "unlockScreen"));
        type(window, item(window, "codeField"), QStringLiteral("s3cret!"));
        click(window, item(window, "unlockButton"));
        QTRY_VERIFY(showing(window, "dashboardScreen"));

        click(window, item(window, "railLogout"));
        QTRY_VERIFY(dialogOpen(window, "sessionDialog"));
        click(window, item(window, "sessionDisconnect"));
        QTRY_VERIFY(showing(window, "loginScreen"));
        QCOMPARE(navigator.routes(), QList<Routes::Route>{Routes::Login});
        QVERIFY(!credentials->stored(AccessCodeNotifier::kApiTokenKey));
        FilePreferenceStore afterLogout(preferences->filePath());
        QVERIFY(!afterLogout.contains(AccessCodeNotifier::kCodeHashKey));
        QVERIFY(!afterLogout.contains(AccessCodeNotifier::kEmailKey));
        // The server was asked to revoke the token, once.
        const auto logoutRequests = [&] {
            QList<FakeHttpServer::Request> found;
            for (const FakeHttpServer::Request& request : server.requests()) {
                if (request.path == QLatin1String("/api/auth/logout"))
                    found << request;
            }
            return found;
        };
        QTRY_COMPARE(logoutRequests().size(), 1);
        QCOMPARE(logoutRequests().at(0).method, QByteArray("POST"));
        QCOMPARE(logoutRequests().at(0).header("Authorization"), QByteArray("Bearer tok-e2e"));
        // The change feed was held while signed in, and no longer is.
        QVERIFY(std::any_of(server.requests().cbegin(), server.requests().cend(),
                            [](const auto& request) { return request.path == QLatin1String("/api/events"); }));
        QTRY_COMPARE(server.openStreamCount(), 0);
        FAKE_HTTP_VERIFY(server);
    }
};

QTEST_MAIN(AppFlowTest)
#include "app_flow_test.moc"
