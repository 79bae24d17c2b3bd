// The getProjects reply read in one pass: the same records and the same failures as a
// reader of the whole document would give, for the shapes a server may send.
#include "services/project_api_replies.h"

#include <QTest>

namespace {

Result<HttpResponse> reply(const QByteArray& body, int status = 200)
{
    HttpResponse response;
    response.statusCode = status;
    response.contentType = "application/json";
    response.body = body;
    return response;
}

// "id:childCount" per project, or the failure's message.
QString summary(const ApiResult<QList<HierarchyItem>>& read)
{
    if (!read)
        return (read.isUnreadable() ? QStringLiteral("unreadable: ") : QStringLiteral("failed: ")) + read.error();
    QStringList items;
    for (const HierarchyItem& item : read.value())
        items << QStringLiteral("%1:%2").arg(item.id).arg(item.childCount);
    return items.join(u' ');
}

QString describe(const HierarchyItem& item)
{
    return QStringList{QString::number(item.id),          item.name.value_or("-"),
                       item.description.value_or("-"),    item.color.value_or("-"),
                       item.status,                       QString::number(item.progress),
                       item.type.value_or("-"),           item.createdAt,
                       item.estimatedEndDate.value_or("-"), QString::number(item.childCount)}
        .join(u'|');
}

const QString kLoad = QStringLiteral("unreadable: Erreur de chargement: réponse illisible: ");

} // namespace

class ProjectListParserTest : public QObject {
    Q_OBJECT

private slots:
    void readsWhatADocumentWould_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("list");    // every project
        QTest::addColumn<QString>("leading"); // the first two

        auto row = [](const char* name, const char* body, const QString& list, const QString& leading) {
            QTest::newRow(name) << QByteArray(body) << list << leading;
        };
        row("three projects", R"({"status":200,"data":{"projects":[{"id":1,"actions":[{},{}]},{"id":2},{"id":3,"actions":[]}]}})",
            "1:2 2:0 3:0", "1:2 2:0");
        row("children deeper than a project are counted",
            R"({"data":{"projects":[{"id":1,"actions":[{"id":9,"sub_actions":[{"tasks":[[1],[2]]}]},[3],4,null]}]}})",
            "1:4", "1:4");
        row("children not an array count none", R"({"data":{"projects":[{"id":1,"actions":{"a":[1,2]}}]}})", "1:0", "1:0");
        row("an element that is no object", R"({"data":{"projects":[{"id":1},7,{"id":3}]}})", "1:0 0:0 3:0",
            kLoad + "« projects » n'est pas un tableau d'objets");
        row("a malformed element past the first two", R"({"data":{"projects":[{"id":1},{"id":2},[{"x":1}],"z"]}})",
            "1:0 2:0 0:0 0:0", "1:0 2:0");
        row("projects not an array", R"({"data":{"projects":{"id":1}}})", "", kLoad + "« projects » n'est pas un tableau");
        row("projects a string", R"({"data":{"projects":"none"}})", "", kLoad + "« projects » n'est pas un tableau");
        row("projects null", R"({"data":{"projects":null}})", "", "");
        row("no projects", R"({"data":{}})", "", "");
        row("no data", R"({"status":200})", "", "");
        row("projects deeper than data", R"({"data":{"page":{"projects":[{"id":1}]}}})", "", "");
        row("projects outside data", R"({"projects":[{"id":1}],"data":{}})", "", "");
        row("the last projects counts", R"({"data":{"projects":[{"id":1}],"projects":[{"id":2},{"id":3}]}})", "2:0 3:0",
            "2:0 3:0");
        row("a later projects that is no array", R"({"data":{"projects":[{"id":1}],"projects":5}})", "",
            kLoad + "« projects » n'est pas un tableau");
        row("the last data counts", R"({"data":{"projects":[{"id":1}]},"data":{"other":[]}})", "", "");
        row("a member sent twice: the last counts", R"({"data":{"projects":[{"id":1,"actions":[1,2],"actions":[3]}]}})",
            "1:1", "1:1");
        row("ids and progress of other number forms", R"({"data":{"projects":[{"id":7.9},{"id":2e1},{"id":"8"}]}})",
            "7:0 20:0 0:0", "7:0 20:0");
        row("envelope fault after the list", R"({"data":{"projects":[{"id":1}]},"status":"ok"})",
            "failed: Erreur de connexion: réponse illisible: « status » n'est pas un entier",
            "failed: Erreur de connexion: réponse illisible: « status » n'est pas un entier");
        row("data of the wrong type", R"({"data":[{"projects":[]}]})",
            "failed: Erreur de connexion: réponse illisible: « data » n'est pas un objet",
            "failed: Erreur de connexion: réponse illisible: « data » n'est pas un objet");
        row("top level an array", R"([{"data":{"projects":[]}}])",
            "failed: Erreur de connexion: réponse illisible: le JSON n'est pas un objet",
            "failed: Erreur de connexion: réponse illisible: le JSON n'est pas un objet");
    }

    void readsWhatADocumentWould()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, list);
        QFETCH(QString, leading);
        QCOMPARE(summary(readProjectListReply(reply(body))), list);
        QCOMPARE(summary(readLeadingProjectsReply(reply(body), 2)), leading);
    }

    // The one-pass reader and the reader of one project's reply (a document) agree on every
    // member of a project.
    void aProjectReadsAsItsOwnReplyWould_data()
    {
        QTest::addColumn<QByteArray>("project");
        // (Plain literals where a raw one would hold a '#' or an escaped quote: moc misreads those.)
        QTest::newRow("every member") << QByteArray(
            "{\"id\":4,\"name\":\"Site\",\"description\":\"Refonte\",\"color\":\"#3B82F6\",\"status\":\"completed\","
            "\"progress\":100,\"type\":\"web\",\"created_at\":\"2025-06-01T10:00:00Z\",\"estimated_end_date\":\"2025-12-31\","
            "\"actions\":[{\"id\":1}]}");
        QTest::newRow("nothing") << QByteArray("{}");
        QTest::newRow("members of other types")
            << QByteArray(R"({"id":"4","name":3,"description":null,"color":[],"status":{},"progress":"50","type":true,)"
                          R"("created_at":1,"estimated_end_date":null,"actions":"x"})");
        QTest::newRow("progress as numbers") << QByteArray(R"({"id":1e3,"progress":50.0,"actions":[[],[[]],{}]})");
        QTest::newRow("progress with a fraction") << QByteArray(R"({"id":-2,"progress":50.5})");
        QTest::newRow("progress beyond an int") << QByteArray(R"({"id":1,"progress":3000000000})");
        QTest::newRow("text escapes") << QByteArray("{\"id\":1,\"name\":\"T\\u00e2che \\\"1\\\"\\n\",\"status\":\"in_progress\"}");
    }

    void aProjectReadsAsItsOwnReplyWould()
    {
        QFETCH(QByteArray, project);
        const ApiResult<std::optional<HierarchyItem>> alone =
            readHierarchyItemReply(reply(R"({"data":{"project":)" + project + "}}"), HierarchyLevel::Project);
        const ApiResult<QList<HierarchyItem>> listed = readProjectListReply(reply(R"({"data":{"projects":[)" + project + "]}}"));
        QVERIFY(alone && alone.value());
        QVERIFY(listed);
        QCOMPARE(listed.value().size(), 1);
        QCOMPARE(describe(listed.value().at(0)), describe(*alone.value()));
    }

    void aRefusalCarriesTheServersMessage()
    {
        const QByteArray body = R"({"status":401,"message":"Jeton invalide","data":{"projects":[{"id":1}]}})";
        QCOMPARE(summary(readProjectListReply(reply(body, 401))), QStringLiteral("failed: Jeton invalide"));
        QCOMPARE(summary(readLeadingProjectsReply(reply(body, 401), 4)), QStringLiteral("failed: Jeton invalide"));
    }

    void textThatIsNoJsonObjectIsAConnectionError_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cut short after the list") << QByteArray(R"({"data":{"projects":[{"id":1}]})");
        QTest::newRow("garbage after the object") << QByteArray(R"({"data":{"projects":[]}} x)");
        QTest::newRow("cut inside a skipped project") << QByteArray(R"({"data":{"projects":[{},{},{},{"a":[)");
        QTest::newRow("empty") << QByteArray("  \n");
        QTest::newRow("number beyond a double") << QByteArray(R"({"data":{"projects":[{"id":1e999}]}})");
    }

    void textThatIsNoJsonObjectIsAConnectionError()
    {
        QFETCH(QByteArray, body);
        for (const ApiResult<QList<HierarchyItem>>& read :
             {readProjectListReply(reply(body)), readLeadingProjectsReply(reply(body), 1)}) {
            QVERIFY(!read && !read.isUnreadable());
            QVERIFY2(read.error().startsWith(QStringLiteral("Erreur de connexion: réponse illisible")), qPrintable(read.error()));
        }
    }
};

QTEST_GUILESS_MAIN(ProjectListParserTest)
#include "project_list_parser_test.moc"
