/*
 * Checks the direct reading of a backup's text against the longer path that parses it to JSON and
 * then converts it. Each data row pairs a text with whether the direct reading must accept it. The
 * slot reads the text directly, stops when nothing came back, and otherwise sends the same text
 * through BackupFile::decode and BackupDocument::fromJson and compares the two results. Small
 * texts come from the shared samples or stand in the rows. The large ones derive from one
 * generated export, so that a single edit places a fault in a chosen half.
 */
#include "services/backup_document.h"
#include "services/backup_file.h"
#include "services/backup_reader.h"
#include "services/backup_samples.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// A backup of 4,000 tasks and as many subtasks, over a megabyte: large enough to be read in
// two halves, cut at the subtasks, which start near the middle of the text.
std::string largeExport()
{
    nlohmann::ordered_json document = {{"version", "1.0"}, {"exportDate", "2025-06-15T10:00:00.000"}};
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    nlohmann::ordered_json subtasks = nlohmann::ordered_json::array();
    for (int id = 1; id <= 4000; ++id) {
        tasks.push_back({{"id", id}, {"sectionId", 1}, {"projectId", 1}, {"title", "Tâche " + std::to_string(id)},
                         {"notes", "« notes »"}, {"position", id}, {"createdAt", id}, {"updatedAt", id}});
        // "extra" and "more" are not members of an exported subtask. They lengthen the second half
        // and make the reader pass over unknown scalars, a null and a string, in each element.
        subtasks.push_back({{"id", id}, {"taskId", id}, {"title", "Sous-tâche " + std::to_string(id) + " à faire"},
                            {"isCompleted", id % 2 == 0}, {"position", 0}, {"extra", nullptr}, {"more", "x"}});
    }
    document["tasks"] = std::move(tasks);
    document["subtasks"] = std::move(subtasks);
    // The empty array prints as [] on the member's own line, so this text occurs once near the end
    // and the rows below can replace it to add members there.
    document["taskHistory"] = nlohmann::ordered_json::array();
    return document.dump(2);
}

// Replaces the first occurrence of the searched text and leaves later ones alone: for
// "isCompleted": false that is subtask 1, as odd ids are not completed. The searched text must
// match the layout of dump(2), line breaks and indents included. Position and length both count
// bytes, so accented letters match as UTF-8.
QByteArray largeExportWith(const char* from, const char* to)
{
    QByteArray text = QByteArray::fromStdString(largeExport());
    const qsizetype at = text.indexOf(from);
    Q_ASSERT(at >= 0);
    return text.replace(at, qsizetype(qstrlen(from)), to);
}

} // namespace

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
        // An unknown scalar is stepped over, but an unknown array or object makes the direct
        // reading give up. The backup may still be a good one, which is why the result is nothing
        // at all and not an error.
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
        // A version needs at least one other backup member beside it. The row with the byte order
        // mark passes because "tasks" and "projects" are there, even though "projects" is null.
        QTest::newRow("version alone") << QByteArray(R"({"version": "1.0"})") << false;
        QTest::newRow("no version") << QByteArray(R"({"tasks": []})") << false;
        QTest::newRow("array at the top") << QByteArray(R"([{"version": "1.0", "tasks": []}])") << false;
        QTest::newRow("not JSON") << QByteArray(R"({"version": "1.0", "tasks": [)") << false;
        QTest::newRow("not UTF-8") << QByteArray("{\"version\": \"1.0\", \"projects\": [{\"name\": \"\xFF\"}]}") << false;
        QTest::newRow("text after the object") << QByteArray(R"({"version": "1.0", "tasks": []} x)") << false;

        // Large texts, read in two halves.
        const QByteArray large = QByteArray::fromStdString(largeExport());
        QTest::newRow("large export") << large << true;
        QTest::newRow("large export on one line")
            << QByteArray::fromStdString(nlohmann::ordered_json::parse(large.toStdString()).dump()) << true;
        // "tasks" already stands in the first half, so neither half repeats a member by itself;
        // the repetition shows when the two are taken together.
        QTest::newRow("large export, member repeated in the second half")
            << largeExportWith("\"taskHistory\": []", "\"tasks\": []") << false;
        // The version line is cut from the start and comes back after "taskHistory" as the number
        // 2, so a first half without a version is no reason to refuse the text.
        QTest::newRow("large export, version only in the second half")
            << largeExportWith("\n  \"version\": \"1.0\",", "").replace("\n  \"taskHistory\": []",
                                                                        "\n  \"taskHistory\": [],\n  \"version\": 2")
            << true;
        QTest::newRow("large export, failing element in the first half")
            << largeExportWith("\"title\": \"Tâche 7\"", "\"title\": 7") << false;
        QTest::newRow("large export, failing element in the second half")
            << largeExportWith("\"isCompleted\": false", "\"isCompleted\": 0") << false;
        QTest::newRow("large export, repeated id across the halves")
            << largeExportWith("\"taskHistory\": []", "\"taskHistory\": [], \"projects\": [{\"id\": 1}, {\"id\": 1}]")
            << false;
        QTest::newRow("large export cut short in its second half") << large.left(large.size() - 200) << false;
        // The missing comma falls between the two halves, where each half taken alone could still
        // look complete.
        QTest::newRow("large export, comma missing before the second half")
            << largeExportWith("],\n  \"subtasks\": [", "]\n  \"subtasks\": [") << false;
        // mid(2) drops the opening brace and line break, which the new start supplies again. The
        // object then opens with spaces and a comma that follows no member, which JSON does not
        // allow.
        QTest::newRow("large export, nothing before the second half")
            << QByteArray("{\n" + QByteArray(3000000, ' ') + ",\n").append(large.mid(2)) << false;
    }

    void givesTheRecordsOfTheGeneralPathOrNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readDirectly);
        // Both paths must get the same time, because it can enter the records: a project without
        // "createdAt" takes it.
        constexpr qint64 now = 1750000000000;
        // The view points into the bytes of text without copying them, so text has to stay alive
        // and unchanged until both paths have read it.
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
