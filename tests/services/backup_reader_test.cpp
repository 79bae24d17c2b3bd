#include "services/backup_document.h"
#include "services/backup_file.h"
#include "services/backup_reader.h"
#include "services/backup_samples.h"

#include <QTest>

#include <nlohmann/json.hpp>

// The direct reading of a backup must give exactly the records of the general path (parse,
// then convert) or nothing at all, leaving the general path to word the failure.
class BackupReaderTest : public QObject {
    Q_OBJECT

private slots:
    void givesTheRecordsOfTheGeneralPathOrNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readDirectly");

        QTest::newRow("an export") << QByteArray(kSeedBackup) << true;
        QTest::newRow("an empty store") << QByteArray(kEmptyStoreBackup) << true;
        QTest::newRow("any member order, no spaces, byte order mark")
            << QByteArray("\xEF\xBB\xBF{\"tasks\":[{\"title\":\"t\",\"id\":3}],\"version\":7,\"projects\":null}") << true;
        QTest::newRow("missing members and ids, unknown scalar members")
            << QByteArray(R"({"version": "1.0", "note": "x", "projects": [{"name": "a", "extra": 1}, {}],
                          "appSettings": {"primaryColor": 1, "secondaryColor": 2, "accentColor": 3, "isDarkMode": false,
                          "cardStyle": "sharp", "elementSize": "large", "isZuvoLikeMode": true, "more": null}})")
            << true;
        QTest::newRow("nested value in an unknown member")
            << QByteArray(R"({"version": "1.0", "projects": [{"name": "a", "tags": ["x"]}]})") << false;
        QTest::newRow("object in an unknown top member")
            << QByteArray(R"({"version": "1.0", "meta": {"a": 1}, "tasks": []})") << false;
        QTest::newRow("repeated key in an element")
            << QByteArray(R"({"version": "1.0", "projects": [{"name": "a", "name": "b"}]})") << false;
        QTest::newRow("repeated top member")
            << QByteArray(R"({"version": "1.0", "projects": [{"id": 1}], "projects": []})") << false;
        QTest::newRow("repeated id") << QByteArray(R"({"version": "1.0", "sections": [{"id": 1}, {"id": 1}]})") << false;
        QTest::newRow("failing element")
            << QByteArray(R"({"version": "1.0", "subtasks": [{"taskId": 1, "title": "s", "isCompleted": 0, "position": 0}]})")
            << false;
        QTest::newRow("element not an object") << QByteArray(R"({"version": "1.0", "tasks": [1]})") << false;
        QTest::newRow("member not an array") << QByteArray(R"({"version": "1.0", "tasks": {}})") << false;
        QTest::newRow("settings not an object") << QByteArray(R"({"version": "1.0", "appSettings": 5})") << false;
        QTest::newRow("version alone") << QByteArray(R"({"version": "1.0"})") << false;
        QTest::newRow("no version") << QByteArray(R"({"tasks": []})") << false;
        QTest::newRow("array at the top") << QByteArray(R"([{"version": "1.0", "tasks": []}])") << false;
        QTest::newRow("not JSON") << QByteArray(R"({"version": "1.0", "tasks": [)") << false;
        QTest::newRow("not UTF-8") << QByteArray("{\"version\": \"1.0\", \"projects\": [{\"name\": \"\xFF\"}]}") << false;
        QTest::newRow("text after the object") << QByteArray(R"({"version": "1.0", "tasks": []} x)") << false;
    }

    void givesTheRecordsOfTheGeneralPathOrNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readDirectly);
        constexpr qint64 now = 1750000000000;
        const std::string_view view(text.constData(), std::size_t(text.size()));

        const std::optional<BackupContents> direct = BackupReader::read(view, now);
        QCOMPARE(direct.has_value(), readDirectly);
        if (!direct)
            return;
        const Result<nlohmann::ordered_json> document = BackupFile::decode(view);
        QVERIFY(document.ok());
        const Result<BackupContents> converted = BackupDocument::fromJson(document.value(), now);
        QVERIFY(converted.ok());
        QVERIFY(*direct == converted.value());
    }
};

QTEST_GUILESS_MAIN(BackupReaderTest)
#include "backup_reader_test.moc"
