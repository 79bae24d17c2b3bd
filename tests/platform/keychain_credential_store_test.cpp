#include "platform/file_credential_store.h"
#include "platform/keychain_credential_store.h"
#include "support/credential_waiter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
namespace Wait = CredentialWaiter;

// Run plainly, the test hides any D-Bus session so that no credential service answers.
// Run through with_secret_service.sh (PLENORA_SECRET_SERVICE set), a private Secret Service
// answers and the service path is tested instead.
class KeychainCredentialStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_secretService = qEnvironmentVariableIsSet("PLENORA_SECRET_SERVICE");
        if (!m_secretService) {
            // A missing socket is named instead of unsetting the variable, because D-Bus clients
            // look for a default session bus when no address is given.
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/plenora-test-bus");
            // D-Bus can also find or launch a session bus through the X11 display, so that route
            // is closed as well.
            qunsetenv("DISPLAY");
        }
    }

    void init()
    {
        // Replacing the previous QTemporaryDir deletes its directory, and with it the credentials
        // file of the case before.
        m_dir.emplace();
        // The config folder is not created here, so a write to the file succeeds only if the store
        // makes the folder itself.
        m_path = m_dir->filePath(u"config/credentials.json"_s);
        // A service name of its own keeps the user's real entries out of reach.
        m_service = u"PlenoraTest-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    void withoutACredentialServiceSecretsGoToAnOwnerOnlyFile()
    {
        if (m_secretService)
            QSKIP("a Secret Service answers in this run");
        {
            KeychainCredentialStore store(m_path, m_service);
            QVERIFY(Wait::write(store, u"plenora_api_token"_s, u"token-1"_s).ok());
            if (!store.usingFallback()) {
                QVERIFY(Wait::remove(store, u"plenora_api_token"_s).ok());
                QSKIP("this platform's credential service answered");
            }
            const QFile::Permissions permissions = QFileInfo(m_path).permissions();
            QVERIFY(permissions.testFlag(QFile::ReadOwner) && permissions.testFlag(QFile::WriteOwner));
            QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
            QCOMPARE(Wait::read(store, u"plenora_api_token"_s).value(), std::optional<QString>(u"token-1"_s));
#ifdef Q_OS_LINUX
            // With no service on the bus, the Secret Service's client library stays unloaded.
            QFile maps(u"/proc/self/maps"_s);
            QVERIFY(maps.open(QIODevice::ReadOnly));
            QVERIFY(!maps.readAll().contains("libsecret-1"));
#endif
        }
        KeychainCredentialStore nextRun(m_path, m_service);
        QCOMPARE(Wait::read(nextRun, u"plenora_api_token"_s).value(), std::optional<QString>(u"token-1"_s));
        QVERIFY(nextRun.usingFallback());
        QVERIFY(Wait::remove(nextRun, u"plenora_api_token"_s).ok());
        QCOMPARE(Wait::read(nextRun, u"plenora_api_token"_s).value(), std::optional<QString>());
        FileCredentialStore file(m_path);
        QCOMPARE(Wait::read(file, u"plenora_api_token"_s).value(), std::optional<QString>());
    }

    void withASecretServiceTheFileKeepsNoSecret()
    {
        if (!m_secretService)
            QSKIP("needs a Secret Service: run through tests/platform/with_secret_service.sh");
        // A token kept in the file during an earlier run without a service.
        {
            FileCredentialStore earlier(m_path);
            QVERIFY(Wait::write(earlier, u"plenora_api_token"_s, u"from-file"_s).ok());
        }
        KeychainCredentialStore store(m_path, m_service);
        // Nothing was ever written under this new service name, so the value can only have come
        // from the file.
        QCOMPARE(Wait::read(store, u"plenora_api_token"_s).value(), std::optional<QString>(u"from-file"_s));

        QVERIFY(Wait::write(store, u"plenora_api_token"_s, u"from-service"_s).ok());
        QVERIFY(!store.usingFallback());
        FileCredentialStore file(m_path);
        // The write to the service must also take the old copy out of the file, or the secret
        // would stay there in a second place.
        QCOMPARE(Wait::read(file, u"plenora_api_token"_s).value(), std::optional<QString>());
        QCOMPARE(Wait::read(store, u"plenora_api_token"_s).value(), std::optional<QString>(u"from-service"_s));

        QVERIFY(Wait::remove(store, u"plenora_api_token"_s).ok());
        QCOMPARE(Wait::read(store, u"plenora_api_token"_s).value(), std::optional<QString>());
        QVERIFY(Wait::remove(store, u"plenora_api_token"_s).ok()); // removing nothing is fine
        QVERIFY(!store.usingFallback());
    }

    // The store opens the service's client library in the background when it is created;
    // whatever is asked before that has finished still runs, in the order it was asked.
    void operationsAskedAtOnceRunInOrder()
    {
        KeychainCredentialStore store(m_path, m_service);
        QStringList events;
        const auto written = [&](const QString& what) {
            return [&events, what](const Result<void>& r) { events << what + u' ' + (r.ok() ? u"ok"_s : r.error()); };
        };
        store.write(u"plenora_api_token"_s, u"first"_s, written(u"write"_s));
        // This read shows the order: ahead of the write or behind the remove it would record "read
        // none" instead of "read first".
        store.read(u"plenora_api_token"_s, [&](const Result<std::optional<QString>>& r) {
            events << u"read "_s + (r.ok() ? r.value().value_or(u"none"_s) : r.error());
        });
        store.remove(u"plenora_api_token"_s, written(u"remove"_s));
        // No callback runs inside the calls themselves. The answers need the event loop, which
        // QTRY_COMPARE keeps running.
        QVERIFY(events.isEmpty());
        QTRY_COMPARE(events, (QStringList{u"write ok"_s, u"read first"_s, u"remove ok"_s}));
        QCOMPARE(Wait::read(store, u"plenora_api_token"_s).value(), std::optional<QString>());
    }

    void aStoreDroppedAtOnceAnswersNothing()
    {
        bool answered = false;
        {
            KeychainCredentialStore store(m_path, m_service);
            store.read(u"plenora_api_token"_s, [&](const Result<std::optional<QString>>&) { answered = true; });
        }
        // The store was destroyed with its read still pending; the wait gives a late answer the
        // chance to arrive and be noticed.
        QTest::qWait(200);
        QVERIFY(!answered);
    }

private:
    bool m_secretService = false;
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
    QString m_service;
};

QTEST_GUILESS_MAIN(KeychainCredentialStoreTest)
#include "keychain_credential_store_test.moc"
