/*
 * Tests the credential store that keeps secrets in a JSON file, and the in-memory fake that stands
 * in for it. The stores answer through callbacks, so most steps go through the waiter helpers,
 * which hand back the result directly. The file tests look at both the values read back and the
 * file itself: its permissions, its neighbours in the folder and what survives a rewrite. Failure
 * is provoked by a blocked path for the file store and by a switch for the fake.
 */
#include "platform/file_credential_store.h"
#include "platform/memory_credential_store.h"
#include "support/credential_waiter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace Wait = CredentialWaiter;

namespace {

// True when the owner can read and write and neither the group nor others can do either. A missing
// file has no permissions at all and gives false.
bool ownerOnly(const QString& path)
{
    const QFile::Permissions permissions = QFileInfo(path).permissions();
    return permissions.testFlag(QFile::ReadOwner) && permissions.testFlag(QFile::WriteOwner)
           && !(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

} // namespace

class FileCredentialStoreTest : public QObject {
    Q_OBJECT

private slots:
    void secretsRoundTripInAnOwnerOnlyFile()
    {
        QTemporaryDir dir;
        // The `config` folder does not exist yet; the first write has to create it.
        const QString path = dir.filePath(u"config/credentials.json"_s);
        {
            FileCredentialStore store(path);
            // An unknown key is a success with an empty value, not an error.
            QCOMPARE(Wait::read(store, u"plenora_api_token"_s).value(), std::optional<QString>());
            QVERIFY(!QFile::exists(path)); // nothing written by reading
            QVERIFY(Wait::write(store, u"plenora_api_token"_s, u"tok-é\"1"_s).ok());
            QVERIFY(ownerOnly(path));
            QVERIFY(Wait::write(store, u"other"_s, u"x"_s).ok());
        }
        // A second store on the same path, so the values must come from the file and not from the
        // memory of the first.
        FileCredentialStore store(path);
        QCOMPARE(Wait::read(store, u"plenora_api_token"_s).value(), std::optional<QString>(u"tok-é\"1"_s));
        QVERIFY(Wait::remove(store, u"plenora_api_token"_s).ok());
        QCOMPARE(Wait::read(store, u"plenora_api_token"_s).value(), std::optional<QString>());
        QCOMPARE(Wait::read(store, u"other"_s).value(), std::optional<QString>(u"x"_s));
        QVERIFY(ownerOnly(path));
        // Hidden files are listed too, so a leftover temporary file would be noticed.
        QCOMPARE(QFileInfo(path).absoluteDir().entryList(QDir::Files | QDir::Hidden), QStringList{u"credentials.json"_s});
    }

    void aFileWithLooserPermissionsIsTightenedByTheNextWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"credentials.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"old\": \"secret\"}");
        file.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

        FileCredentialStore store(path);
        QVERIFY(Wait::write(store, u"plenora_api_token"_s, u"t"_s).ok());
        QVERIFY(ownerOnly(path));
        // The entry that was there before must survive the rewrite that tightens the permissions.
        QCOMPARE(Wait::read(store, u"old"_s).value(), std::optional<QString>(u"secret"_s));
    }

    void aFailedWriteIsReportedAndChangesNothing()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(u"config"_s)); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FileCredentialStore store(dir.filePath(u"config/credentials.json"_s));
        QVERIFY(!Wait::write(store, u"k"_s, u"v"_s).ok());
        // The refused value must not linger in memory, where a later read would present it as
        // saved.
        QCOMPARE(Wait::read(store, u"k"_s).value(), std::optional<QString>());
    }

    void theMemoryFakeCompletesLaterAndFailsOnDemand()
    {
        MemoryCredentialStore store;
        QVERIFY(Wait::write(store, u"k"_s, u"v"_s).ok());
        // `stored` looks into the fake without a read request, so the content can be checked even
        // while requests are made to fail.
        QCOMPARE(store.stored(u"k"_s), std::optional<QString>(u"v"_s));
        store.setFailing(true);
        QVERIFY(!Wait::read(store, u"k"_s).ok());
        QVERIFY(!Wait::remove(store, u"k"_s).ok());
        QCOMPARE(store.stored(u"k"_s), std::optional<QString>(u"v"_s));
        store.setFailing(false);
        QVERIFY(Wait::remove(store, u"k"_s).ok());
        QCOMPARE(Wait::read(store, u"k"_s).value(), std::optional<QString>());
    }

    void completionsOfADestroyedStoreAreDropped()
    {
        QTemporaryDir dir;
        bool called = false;
        {
            FileCredentialStore store(dir.filePath(u"credentials.json"_s));
            // The store is destroyed before the event loop runs again. A callback made directly
            // inside `read` would fail the test as well.
            store.read(u"k"_s, [&](const auto&) { called = true; });
        }
        // Gives a queued completion its chance to arrive; without this the check below would pass
        // even if the completion were merely late.
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(FileCredentialStoreTest)
#include "file_credential_store_test.moc"
