// Reading a getProjects reply of 10,000 projects, each with three actions, in the shape the
// server sends (goal: under 100 ms): what the client does once the body is in, charset check,
// JSON parse, envelope checks and the records. "read" is the project list, which reads every
// project; "read_leading" is the home page, which reads the first four; "read_latin1" is the
// slower path of a body whose Content-Type names no charset.
#include "services/project_api_replies.h"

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

HttpResponse replyWith(const QByteArray& contentType)
{
    HttpResponse response;
    response.statusCode = 200;
    response.contentType = contentType;
    response.body = projectsReply(10'000, 3);
    return response;
}

template <typename Read>
void timeReading(benchmark::State& state, const HttpResponse& response, Read read)
{
    const Result<HttpResponse> exchanged = response;
    for (auto _ : state) {
        std::optional decoded = read(exchanged);
        if (!decoded->ok())
            state.SkipWithError("the reply was not read");
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    state.counters["body_MB"] = response.body.size() / 1e6;
}

void readList(benchmark::State& state)
{
    timeReading(state, replyWith("application/json"), readProjectListReply);
}

void readLeading(benchmark::State& state)
{
    timeReading(state, replyWith("application/json"),
                [](const Result<HttpResponse>& exchanged) { return readLeadingProjectsReply(exchanged, 4); });
}

void readLatin1(benchmark::State& state)
{
    timeReading(state, replyWith("application/json; charset=iso-8859-1"), readProjectListReply);
}

} // namespace

BENCHMARK(readList)->Name("getProjects_10000/read")->Unit(benchmark::kMillisecond);
BENCHMARK(readLeading)->Name("getProjects_10000/read_leading")->Unit(benchmark::kMillisecond);
BENCHMARK(readLatin1)->Name("getProjects_10000/read_latin1")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
