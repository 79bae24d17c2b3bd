// Fills a running plenora-server with a benchmark data set through its own API: one new
// account holding PROJECTS × ACTIONS × SUB-ACTIONS × TASKS items, tasks due around today
// and one in three completed. Prints the account's bearer token on stdout.
//
//   plenora-server-seed PORT [PROJECTS ACTIONS SUB_ACTIONS TASKS]   (defaults 100 5 5 4)

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

// Number of threads that post at once. Each has its own connection and takes whole projects, so
// more threads than projects would leave some idle.
constexpr int writerThreads = 4;
// Project p takes entry p % 8, so the modulus has to change along with the number of colours here.
const char* const palette[] = {"#3B82F6", "#10B981", "#F59E0B", "#EF4444", "#8B5CF6", "#EC4899", "#06B6D4", "#6366F1"};

// Gives the local calendar date that many days from now, as YYYY-MM-DD; a negative count gives a
// past date. The writer threads call it at the same time, hence the reentrant localtime variants,
// whose arguments come in opposite orders on the two platforms.
std::string dateFromToday(int days)
{
    const std::time_t when = std::time(nullptr) + static_cast<std::time_t>(days) * 86400;
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    // The text takes ten characters and a terminator.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Posts and gives the new item's id; throws when the server refuses.
std::int64_t create(httplib::Client& client, const httplib::Headers& headers, const std::string& path,
                    const json& body, const char* key)
{
    const auto reply = client.Post(path, headers, body.dump(), "application/json");
    // A reply converts to false when no answer came back, so it is tested before its status is
    // read, and the body joins the message only when there is one.
    if (!reply || reply->status != 201)
        throw std::runtime_error("POST " + path + " failed" + (reply ? ": " + reply->body : std::string()));
    return json::parse(reply->body)["data"][key]["id"].get<std::int64_t>();
}

} // namespace

int main(int argc, char* argv[])
{
    // The program name counts as an argument: 2 means the port alone, 6 the port and all four
    // sizes. A partial list of sizes is refused.
    if (argc != 2 && argc != 6) {
        std::cerr << "usage: plenora-server-seed PORT [PROJECTS ACTIONS SUB_ACTIONS TASKS]\n";
        return 2;
    }
    const int port = std::stoi(argv[1]);
    const int projects = argc == 6 ? std::stoi(argv[2]) : 100;
    const int actions = argc == 6 ? std::stoi(argv[3]) : 5;
    const int subActions = argc == 6 ? std::stoi(argv[4]) : 5;
    const int tasks = argc == 6 ? std::stoi(argv[5]) : 4;

    httplib::Client client("127.0.0.1", port);
    // The clock reading makes the address new on each run, so the tool can be run repeatedly
    // against the same server.
    const std::string email =
        "bench-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "@example.com";
    const auto registered = client.Post("/api/auth/register",
                                        json{{"name", "Banc d'essai"},
                                             {"email", email},
                                             {"password", "banc-d-essai"},
                                             {"password_confirmation", "banc-d-essai"}}
                                            .dump(),
                                        "application/json");
    if (!registered || registered->status != 201) {
        std::cerr << "registration failed\n";
        return 1;
    }
    const std::string token = json::parse(registered->body)["data"]["token"].get<std::string>();
    const httplib::Headers headers{{"Authorization", "Bearer " + token}};

    // Both are shared by the writers: the counter hands out project numbers, the flag stops the
    // others after a failure.
    std::atomic<int> nextProject{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < writerThreads; ++w) {
        // Capturing by reference is sound because the threads are joined before these locals go
        // out of scope.
        writers.emplace_back([&] {
            httplib::Client writer("127.0.0.1", port);
            // One connection serves the thread's long run of small requests, and without Nagle's
            // algorithm they are not held back to be merged.
            writer.set_keep_alive(true);
            writer.set_tcp_nodelay(true);
            // An exception that left the thread function would end the whole process, so it is
            // caught here and reported through the flag.
            try {
                // The atomic increment gives a project number to one thread only. The flag is read
                // between projects, so after a failure the other writers still finish the project
                // they are on.
                for (int p = nextProject++; p < projects && !failed; p = nextProject++) {
                    const auto projectId = create(writer, headers, "/api/projects",
                                                  {{"name", "Projet " + std::to_string(p + 1)},
                                                   {"description", "Projet de démonstration pour le banc d'essai"},
                                                   {"type", "professionnel"},
                                                   {"color", palette[p % 8]},
                                                   {"estimated_end_date", dateFromToday(90)}},
                                                  "project");
                    for (int a = 0; a < actions; ++a) {
                        const auto actionId = create(writer, headers, "/api/projects/" + std::to_string(projectId) + "/actions",
                                                     {{"name", "Action " + std::to_string(a + 1)}}, "action");
                        for (int s = 0; s < subActions; ++s) {
                            const auto subId = create(writer, headers, "/api/actions/" + std::to_string(actionId) + "/sub-actions",
                                                      {{"name", "Sous-action " + std::to_string(s + 1)}}, "sub_action");
                            for (int t = 0; t < tasks; ++t) {
                                // Numbers the tasks across the whole data set, whichever thread
                                // creates them. With the default sizes, p=1, a=2, s=3, t=1 gives
                                // ((1*5+2)*5+3)*4+1 = 153; 153 % 121 - 60 = -28, so the task was
                                // due 28 days ago, and 153 % 3 = 0, so it is completed. Due dates
                                // run from 60 days back to 60 days ahead.
                                const int serial = ((p * actions + a) * subActions + s) * tasks + t;
                                const auto taskId = create(writer, headers, "/api/sub-actions/" + std::to_string(subId) + "/tasks",
                                                           {{"name", "Tâche " + std::to_string(t + 1)},
                                                            {"due_date", dateFromToday(serial % 121 - 60)}},
                                                           "task");
                                if (serial % 3 == 0)
                                    writer.Post("/api/tasks/" + std::to_string(taskId) + "/complete", headers, "{}",
                                                "application/json");
                            }
                        }
                    }
                }
            } catch (const std::exception& error) {
                failed = true;
                std::cerr << error.what() << "\n";
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    // The token is printed only when no writer failed. Messages go to stderr, so a script can take
    // stdout as the token.
    if (failed)
        return 1;
    std::cout << token << std::endl;
    return 0;
}
