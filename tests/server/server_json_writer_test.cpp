// Replies written straight as text must be the bytes the JSON library writes for the same
// values: the clients and the kept idempotent replies compare them.
#include "json_writer.h"
#include "resource_json.h"
#include "route_table.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using plenora::server::JsonWriter;
using plenora::server::ProjectRecord;
using plenora::server::Reply;
using plenora::server::RouteTable;
namespace resource_json = plenora::server::resource_json;

Q_DECLARE_METATYPE(std::string)

namespace {

std::string libraryText(const std::string& text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

class ServerJsonWriterTest : public QObject {
    Q_OBJECT

private slots:
    void stringsAreWrittenAsTheLibraryWritesThem_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::newRow("empty") << std::string();
        QTest::newRow("plain") << std::string("Projet 1");
        QTest::newRow("quotes and backslash") << std::string("a \"b\" \\ c /");
        QTest::newRow("named escapes") << std::string("\b\f\n\r\t");
        QTest::newRow("other control characters") << std::string("\x01\x1f\x7f", 3) + std::string(1, '\0');
        QTest::newRow("accents and emoji") << std::string("Tâche élevée — 😀 ﻿");
        QTest::newRow("lone continuation byte") << std::string("a\x80z");
        QTest::newRow("overlong slash") << std::string("\xc0\xaf");
        QTest::newRow("surrogate") << std::string("\xed\xa0\x80");
        QTest::newRow("beyond U+10FFFF") << std::string("\xf4\x90\x80\x80");
        QTest::newRow("cut sequence at the end") << std::string("fin \xe2\x82");
        QTest::newRow("cut sequence then quote") << std::string("\xe2\x82\"");
    }

    void stringsAreWrittenAsTheLibraryWritesThem()
    {
        QFETCH(std::string, text);
        std::string written;
        JsonWriter::appendString(written, text);
        QCOMPARE(written, libraryText(text));
    }

    // Texts of every length, around and beyond the writer's own buffer, in a document long
    // enough to fill it many times over: the bytes are the library's.
    void longDocumentsAreWrittenAsTheLibraryWritesThem()
    {
        const std::vector<std::string> texts{
            std::string(10, 'a'),
            std::string(3000, 'b'),
            std::string(2500, '"'),
            std::string(20000, '\x01'),
            "début " + std::string(100000, 'c') + " fin é",
            std::string(5000, 'd') + "\xff" + std::string(5000, 'e'),
            "Tâche élevée — 😀",
        };
        nlohmann::ordered_json expected = nlohmann::ordered_json::array();
        std::string written;
        {
            JsonWriter out(written);
            out.beginArray();
            for (int round = 0; round < 40; ++round) {
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    const std::string& text = texts[(i + round) % texts.size()];
                    out.beginObject();
                    out.member("round", round);
                    out.member("text", text);
                    out.member("none", nullptr);
                    out.member("flag", round % 2 == 0);
                    out.endObject();
                    expected.push_back(
                        nlohmann::ordered_json{{"round", round}, {"text", text}, {"none", nullptr}, {"flag", round % 2 == 0}});
                }
            }
            out.endArray();
        }
        QCOMPARE(written, expected.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }

    void anEnvelopeOfTextIsTheEnvelopeOfItsDocument()
    {
        ProjectRecord project;
        project.id = 7;
        project.name = "Île \"verte\"\n";
        project.type = "personnel";
        project.color = "#00ff00";
        project.estimatedEndDate = "2025-07-01";
        project.taskCount = 3;
        project.doneTaskCount = 1;
        project.createdAt = "2025-06-01T08:00:00Z";
        project.updatedAt = "2025-06-02T08:00:00Z";
        project.actions.emplace_back();
        project.actions.back().id = 9;
        project.actions.back().projectId = 7;
        project.actions.back().name = "Action";
        project.actions.back().description = "Décrite";

        Reply written{200, "Projets récupérés.", nullptr};
        JsonWriter out(written.dataText);
        out.beginObject();
        out.key("projects");
        out.beginArray();
        resource_json::write(out, project, 1);
        resource_json::write(out, ProjectRecord{}, 0);
        out.endArray();
        out.member("empty", std::string());
        out.key("none");
        out.beginArray();
        out.endArray();
        out.endObject();

        const auto document = nlohmann::ordered_json::parse(written.dataText);
        QCOMPARE(RouteTable::envelope(written), RouteTable::envelope(200, "Projets récupérés.", document));
        QCOMPARE(document["projects"][0]["actions"][0]["description"].get<std::string>(), std::string("Décrite"));
        QCOMPARE(document["projects"][1].contains("actions"), false);
    }
};

QTEST_APPLESS_MAIN(ServerJsonWriterTest)
#include "server_json_writer_test.moc"
