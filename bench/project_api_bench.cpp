// Decoding a getProjects reply of 10,000 projects, each with three actions, in the shape the
// server sends (goal: under 100 ms). "decode" is what the client does on the UI thread once
// the body is in: charset check, JSON parse, envelope checks. "decode_and_read" adds what a
// list page then reads of every project into its records. "decode_latin1" is the slower path of a body whose
// Content-Type names no charset.
#include "services/api_response.h"
#include "services/hierarchy_item.h"
#include "services/http_response.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

QByteArray projectsReply(int projects, int actionsPerProject)
{
    std::string body = R"({"status":200,"message":"Projets récupérés.","data":{"projects":[)";
    for (int p = 1; p <= projects; ++p) {
        if (p > 1)
            body += ',';
        const std::string id = std::to_string(p);
        body += R"({"id":)" + id + R"(,"name":"Projet numéro )" + id +
                R"(","description":"Refonte complète du site et des supports de communication","type":"web",)"
                R"("color":"#3B82F6","status":"in_progress","progress":42,"estimated_end_date":"2025-12-31",)"
                R"("actions_count":3,"completed_actions_count":1,"tasks_count":12,"completed_tasks_count":5,)"
                R"("created_at":"2025-06-15T10:00:00Z","updated_at":"2025-06-16T08:30:00Z","actions":[)";
        for (int a = 1; a <= actionsPerProject; ++a) {
            if (a > 1)
                body += ',';
            body += R"({"id":)" + std::to_string(p * 10 + a) + R"(,"project_id":)" + id + R"(,"name":"Action )" +
                    std::to_string(a) +
                    R"(","description":null,"color":"#10B981","status":"pending","progress":0,)"
                    R"("sub_actions_count":2,"completed_sub_actions_count":0,"tasks_count":4,)"
                    R"("completed_tasks_count":0,"created_at":"2025-06-15T10:00:00Z","updated_at":"2025-06-15T10:00:00Z"})";
        }
        body += "]}";
    }
    body += "]}}";
    return QByteArray::fromStdString(body);
}

ApiResponse decode(const HttpResponse& response)
{
    const Result<QJsonObject> json = response.jsonObject();
    Result<ApiResponse> decoded = ApiResponse::fromJson(json.value(), response.statusCode);
    return decoded.value();
}

HttpResponse replyWith(const QByteArray& contentType)
{
    HttpResponse response;
    response.statusCode = 200;
    response.contentType = contentType;
    response.body = projectsReply(10'000, 3);
    return response;
}

// Decodes in the timed region; releasing the decoded tree (which happens when the page drops
// its data, not while decoding) is left out of it.
void timeDecoding(benchmark::State& state, const HttpResponse& response)
{
    for (auto _ : state) {
        std::optional<ApiResponse> decoded = decode(response);
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    state.counters["body_MB"] = response.body.size() / 1e6;
}

void decode(benchmark::State& state)
{
    timeDecoding(state, replyWith("application/json"));
}

// Decoding, then reading every project into the records the project list keeps.
void decodeAndRead(benchmark::State& state)
{
    const HttpResponse response = replyWith("application/json");
    for (auto _ : state) {
        std::optional<QList<HierarchyItem>> projects = readProjectList(decode(response).data);
        benchmark::DoNotOptimize(projects);
        state.PauseTiming();
        projects.reset();
        state.ResumeTiming();
    }
}

void decodeLatin1(benchmark::State& state)
{
    timeDecoding(state, replyWith("application/json; charset=iso-8859-1"));
}

} // namespace

BENCHMARK(decode)->Name("getProjects_10000/decode")->Unit(benchmark::kMillisecond);
BENCHMARK(decodeAndRead)->Name("getProjects_10000/decode_and_read")->Unit(benchmark::kMillisecond);
BENCHMARK(decodeLatin1)->Name("getProjects_10000/decode_latin1")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
