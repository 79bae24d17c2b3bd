/*
 * Tests the preference store, which keeps typed values in one JSON file. A test typically prepares
 * the file by hand or through a store, acts through a store, then compares both the getters and
 * the raw file. The rules checked are that types are kept, entries the store does not understand
 * are preserved, failed writes change neither file nor memory, and a corrupt file is set aside
 * instead of overwritten. A fresh temporary folder is set up before each run, so no state passes
 * from one test to the next.
 */
#include "platform/file_preference_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must already exist. A failed check here returns from this helper alone: the failure
// is recorded, but the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Parsing throws when the file is missing or empty, so call this when a valid file is expected.
nlohmann::ordered_json readJson(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    return nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd());
}

// Member order counts, because `ordered_json` compares its members in sequence. Both sides are
// printed on a mismatch, since `QVERIFY` would show nothing but the expression.
bool sameJson(const nlohmann::ordered_json& actual, const nlohmann::ordered_json& expected)
{
    if (actual == expected)
        return true;
    qWarning("actual %s\nexpected %s", actual.dump().c_str(), expected.dump().c_str());
    return false;
}

} // namespace

class FilePreferenceStoreTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. `emplace` destroys the
    // previous folder with its content. The `config` folder inside the new one is left uncreated:
    // a store makes it on its first write, and tests that write the file by hand must create it
    // themselves.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"config/preferences.json"_s);
    }

    void valuesKeepTheirTypeAcrossStarts()
    {
        {
            FilePreferenceStore store(m_path);
            // The text "12" and the number 12 below look alike; the file must keep them apart by
            // their JSON type.
            QVERIFY(store.setString(u"text"_s, u"12"_s).ok());
            QVERIFY(store.setBool(u"flag"_s, false).ok());
            QVERIFY(store.setInt(u"count"_s, 12).ok());
            // -(2^62) is -4611686018427387904, far outside the 32-bit range.
            QVERIFY(store.setInt(u"big"_s, -(qint64(1) << 62)).ok());
            QVERIFY(store.setString(u"accents"_s, u"Thème \"sombre\" 🇫🇷"_s).ok());
        }
        QVERIFY(sameJson(readJson(m_path), nlohmann::ordered_json{{"text", "12"}, {"flag", false}, {"count", 12}, {"big", -4611686018427387904},
                                                {"accents", "Thème \"sombre\" 🇫🇷"}}));

        // A new store on the same path plays the part of the next start, with nothing but the file
        // to read from.
        FilePreferenceStore store(m_path);
        QCOMPARE(store.getString(u"text"_s).value(), std::optional<QString>(u"12"_s));
        QCOMPARE(store.getBool(u"flag"_s).value(), std::optional<bool>(false));
        QCOMPARE(store.getInt(u"count"_s).value(), std::optional<qint64>(12));
        QCOMPARE(store.getInt(u"big"_s).value(), std::optional<qint64>(-(qint64(1) << 62)));
        QCOMPARE(store.getString(u"accents"_s).value(), std::optional<QString>(u"Thème \"sombre\" 🇫🇷"_s));
        QCOMPARE(store.getString(u"absent"_s).value(), std::optional<QString>());
    }

    // `stored` is a raw JSON value pasted into the file, so a text carries its own quotes:
    // "\"12\"" is a text and "12" a number.
    void readingWithAnotherTypeIsAnError_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("readAs");
        QTest::newRow("integer as text") << QByteArray("12") << u"text"_s;
        QTest::newRow("text as integer") << QByteArray("\"12\"") << u"integer"_s;
        QTest::newRow("boolean as integer") << QByteArray("true") << u"integer"_s;
        QTest::newRow("integer as boolean") << QByteArray("1") << u"boolean"_s;
        QTest::newRow("text as boolean") << QByteArray("\"true\"") << u"boolean"_s;
    }

    void readingWithAnotherTypeIsAnError()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, readAs);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        writeBytes(m_path, "{\"key\": " + stored + "}");
        FilePreferenceStore store(m_path);
        // The key is present, so the failure below means "wrong type" and not "absent", which
        // would be a success with an empty value.
        QVERIFY(store.contains(u"key"_s));
        const bool ok = readAs == u"text"_s      ? store.getString(u"key"_s).ok()
                        : readAs == u"integer"_s ? store.getInt(u"key"_s).ok()
                                                 : store.getBool(u"key"_s).ok();
        QVERIFY(!ok);
    }

    void entriesItCannotReadSurviveEveryWrite()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        // Values that fit none of the three supported types: an object, a fraction, an integer
        // above the signed 64-bit range and a null. The last entry is an ordinary text that the
        // test will change.
        const nlohmann::ordered_json foreign{
            {"window", {{"x", 10}, {"tabs", {1, 2}}}},
            {"ratio", 1.5},
            {"huge", 18446744073709551615u},
            {"nothing", nullptr},
            {"plenora_locale", "fr"},
        };
        writeBytes(m_path, QByteArray::fromStdString(foreign.dump()));

        FilePreferenceStore store(m_path);
        // An unsupported value counts as absent: `contains` is false and the getter succeeds with
        // nothing. That differs from a supported value read as the wrong type, which is an error.
        QVERIFY(!store.contains(u"ratio"_s));
        QCOMPARE(store.getInt(u"ratio"_s).value(), std::optional<qint64>());
        QCOMPARE(store.getInt(u"huge"_s).value(), std::optional<qint64>());
        // Replaces, adds and then removes an entry, so the foreign ones have to survive three
        // kinds of rewrite.
        QVERIFY(store.setString(u"plenora_locale"_s, u"en"_s).ok());
        QVERIFY(store.setBool(u"plenora_is_dark_mode"_s, true).ok());
        QVERIFY(store.remove(u"plenora_is_dark_mode"_s).ok());

        auto expected = foreign;
        expected["plenora_locale"] = "en";
        QVERIFY(sameJson(readJson(m_path), expected));
    }

    void writesReplaceTheFileWholeAndOwnerOnly()
    {
        FilePreferenceStore store(m_path);
        QVERIFY(store.setString(u"plenora_email"_s, u"a@b.c"_s).ok());
        QVERIFY(store.setInt(u"plenora_lock_timeout_minutes"_s, 5).ok());
        QVERIFY(store.remove(u"plenora_email"_s).ok());

        const QDir folder = QFileInfo(m_path).absoluteDir();
        // After three writes the folder holds the preferences file and nothing else, hidden files
        // included.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{u"preferences.json"_s});
        const QFile::Permissions permissions = QFileInfo(m_path).permissions();
        QVERIFY(permissions.testFlag(QFile::ReadOwner) && permissions.testFlag(QFile::WriteOwner));
        QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
        QVERIFY(sameJson(readJson(m_path), nlohmann::ordered_json::parse(R"({"plenora_lock_timeout_minutes":5})")));
    }

    void aFailedWriteKeepsTheOldFileAndTheOldValue()
    {
        {
            FilePreferenceStore store(m_path);
            QVERIFY(store.setString(u"plenora_locale"_s, u"fr"_s).ok());
        }
        // Taken before the second store does anything, to prove later that the failed write left
        // the same bytes.
        const QByteArray before = readBytes(m_path);
        FilePreferenceStore store(m_path);
        // Nobody, an administrator included, can replace the file while a folder stands in
        // its place; the old file waits beside it meanwhile.
        const QString aside = m_path + u".aside"_s;
        QVERIFY(QFile::rename(m_path, aside));
        QVERIFY(QDir().mkdir(m_path));

        const Result<void> written = store.setString(u"plenora_locale"_s, u"en"_s);
        const QDir folder = QFileInfo(m_path).absoluteDir();
        // Listed before the folder is removed and the old file put back, so that it shows what the
        // failed write itself left. The `preferences.json` expected among the entries is the
        // folder standing in the way.
        const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY(QDir().rmdir(m_path));
        QVERIFY(QFile::rename(aside, m_path));

        QVERIFY(!written.ok());
        QVERIFY(written.error().contains(m_path));
        // The store had "fr" from the file; the failed change to "en" must be undone in memory
        // too.
        QCOMPARE(store.getString(u"plenora_locale"_s).value(), std::optional<QString>(u"fr"_s));
        QCOMPARE(readBytes(m_path), before);
        // No temporary file was left behind.
        QCOMPARE(entries, (QStringList{u"preferences.json"_s, u"preferences.json.aside"_s}));
    }

    void aFailedWriteLeavesTheValuesAsTheyWere()
    {
        // The configuration folder cannot be created: a file stands where it should be.
        writeBytes(m_dir->filePath(u"config"_s), "not a folder");
        FilePreferenceStore store(m_path);
        QVERIFY(!store.setInt(u"plenora_lock_timeout_minutes"_s, 5).ok());
        // The key never existed before, so undoing the failed write means removing it again, not
        // keeping 5.
        QVERIFY(!store.contains(u"plenora_lock_timeout_minutes"_s));
    }

    void aCorruptFileIsKeptAsideByTheFirstWrite_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Three ways to be unusable: cut off in the middle of a key, valid JSON of the wrong kind,
        // and bytes that cannot occur in UTF-8.
        QTest::newRow("truncated") << QByteArray("{\"plenora_locale\": \"en\", \"plenora_em");
        QTest::newRow("not an object") << QByteArray("[\"plenora_locale\", \"en\"]");
        QTest::newRow("invalid UTF-8") << QByteArray("{\"plenora_locale\": \"\xff\xfe\"}");
    }

    void aCorruptFileIsKeptAsideByTheFirstWrite()
    {
        QFETCH(QByteArray, content);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        writeBytes(m_path, content);

        FilePreferenceStore store(m_path);
        QCOMPARE(store.fileStatus(), JsonObjectFile::Status::Corrupt);
        // A corrupt file reads as an empty store; even the complete "en" entry of the truncated
        // row is not salvaged.
        QCOMPARE(store.getString(u"plenora_locale"_s).value(), std::optional<QString>());
        QCOMPARE(readBytes(m_path), content); // reading alone touches nothing

        // The first write moves the unreadable file aside before creating a new one, so its bytes
        // remain available for recovery.
        QVERIFY(store.setString(u"plenora_username"_s, u"Ada"_s).ok());
        const QString aside = store.setAsideCorruptFile();
        QVERIFY(aside.startsWith(m_path + u".corrupt-"_s));
        QCOMPARE(readBytes(aside), content);
        QVERIFY(sameJson(readJson(m_path), nlohmann::ordered_json::parse(R"({"plenora_username":"Ada"})")));

        QVERIFY(store.setString(u"plenora_email"_s, u"ada@example.org"_s).ok());
        // The two files are the current one and the one set aside: a second write must not set
        // anything aside again.
        QCOMPARE(QFileInfo(m_path).absoluteDir().entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void anEmptyFileIsAnEmptyStore()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        writeBytes(m_path, "");
        FilePreferenceStore store(m_path);
        // Zero bytes are not valid JSON, but they count as loaded and not as corrupt, so the write
        // below sets nothing aside.
        QCOMPARE(store.fileStatus(), JsonObjectFile::Status::Loaded);
        QVERIFY(store.setBool(u"plenora_zuvo_mode"_s, true).ok());
        QVERIFY(store.setAsideCorruptFile().isEmpty());
        QVERIFY(sameJson(readJson(m_path), nlohmann::ordered_json::parse(R"({"plenora_zuvo_mode":true})")));
    }

private:
    // Optional so that `init` can replace it for each run; the folder is deleted along with the
    // object.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(FilePreferenceStoreTest)
#include "file_preference_store_test.moc"
