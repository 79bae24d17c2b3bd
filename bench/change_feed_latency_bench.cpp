// Change-feed latency with 1,000 connected clients: 1,000 event streams (GET /api/events) of
// one account are held open on a real plenora-server (PLENORA_SERVER_BINARY, on loopback) by
// a light reader of this process (raw sockets, read by four threads with epoll, the way
// clients hold their streams); a project of that account is renamed 20 times per round, each
// rename sent once every stream has had the event of the one before, and each stream's first
// event after the rename is timed from the moment the rename was sent. Set-ups, measured in
// the same run:
// - "setup:0": SQLite, the renames and the streams on one instance (the default set-up);
// - "setup:1": PostgreSQL, the renames and the streams on one of two instances that share the
//   database (the yardstick: the same database without crossing instances);
// - "setup:2": PostgreSQL, the renames through one instance, the streams on the other: the
//   change crosses through the database's notices; goal: p99 <= 200 ms.
// The PostgreSQL database is on a throwaway cluster of the tests' helper, whose commits wait
// for the disk as a deployment's do (fsync, synchronous_commit). Each repetition is one round;
// its time is the 99th percentile of the deliveries, and its counters their median (p50_ms),
// worst (max_ms), the median time of the rename's own reply (reply_p50_ms) and the deliveries
// that never came within 5 s (missed). Over the rounds, the median and the spread (standard
// deviation, minimum, maximum) are printed.
#include "postgres_cluster.h"
#include "support/plenora_server_process.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStreams = 1000;
constexpr int kReaders = 4;
constexpr int kWrites = 20;
constexpr auto kDeliveryLimit = std::chrono::seconds(5);
// Between renames, so that nothing of one rename is still on its way when the next is sent.
constexpr auto kPause = std::chrono::milliseconds(30);

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double quantile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

int port(const PlenoraServerProcess& server)
{
    return server.baseUrl().port();
}

// The event streams, read on threads of their own. A rename is "armed" before it is sent;
// each stream's first complete event after that counts as its delivery.
class StreamReader {
public:
    StreamReader(int serverPort, const std::string& token)
    {
        for (int i = 0; i < kReaders; ++i)
            m_pollers.push_back(::epoll_create1(0));
        m_streams.resize(kStreams);
        for (int i = 0; i < kStreams; ++i) {
            Stream& stream = m_streams[static_cast<std::size_t>(i)];
            stream.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(serverPort));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const std::string request =
                "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\nAuthorization: Bearer "
                + token + "\r\n\r\n";
            if (stream.fd < 0 || ::connect(stream.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
                || ::send(stream.fd, request.data(), request.size(), MSG_NOSIGNAL)
                       != static_cast<ssize_t>(request.size())) {
                m_error = "stream " + std::to_string(i) + " could not open";
                return;
            }
            epoll_event interest{};
            interest.events = EPOLLIN;
            interest.data.u32 = static_cast<std::uint32_t>(i);
            ::epoll_ctl(m_pollers[static_cast<std::size_t>(i % kReaders)], EPOLL_CTL_ADD, stream.fd, &interest);
        }
        for (const int poller : m_pollers)
            m_threads.emplace_back([this, poller] { run(poller); });
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_opened == kStreams; }))
            m_error = std::to_string(m_opened) + " of " + std::to_string(kStreams) + " streams answered";
    }

    ~StreamReader()
    {
        m_stopping = true;
        for (std::thread& thread : m_threads)
            thread.join();
        for (const Stream& stream : m_streams)
            if (stream.fd >= 0)
                ::close(stream.fd);
        for (const int poller : m_pollers)
            ::close(poller);
    }

    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    const std::string& error() const { return m_error; }

    // Counts the streams' next events as the deliveries of a rename sent now.
    void arm()
    {
        const std::lock_guard lock(m_mutex);
        ++m_write;
        m_sentAt = Clock::now();
        m_delivered = 0;
    }

    // Waits until every stream had the armed rename's event, or the limit passed; adds the
    // latencies and gives how many streams had none.
    int collect(std::vector<double>& latencies)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kDeliveryLimit, [this] { return m_delivered == kStreams; });
        latencies.insert(latencies.end(), m_latencies.begin(), m_latencies.end());
        m_latencies.clear();
        const int missed = kStreams - m_delivered;
        // Events that come later no longer count for this rename.
        m_delivered = kStreams;
        ++m_write;
        return missed;
    }

private:
    struct Stream {
        int fd = -1;
        bool open = false;
        std::string text;
        long countedWrite = 0;
    };

    void run(int poller)
    {
        epoll_event ready[256];
        char buffer[4096];
        while (!m_stopping) {
            const int count = ::epoll_wait(poller, ready, 256, 50);
            for (int r = 0; r < count; ++r) {
                Stream& stream = m_streams[ready[r].data.u32];
                const ssize_t got = ::recv(stream.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                const auto now = Clock::now();
                if (got <= 0) {
                    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                        ::epoll_ctl(poller, EPOLL_CTL_DEL, stream.fd, nullptr);
                    continue;
                }
                stream.text.append(buffer, static_cast<std::size_t>(got));
                read(stream, now);
            }
        }
    }

    void read(Stream& stream, Clock::time_point now)
    {
        const std::lock_guard lock(m_mutex);
        if (!stream.open) {
            const auto headerEnd = stream.text.find("\r\n\r\n");
            if (headerEnd == std::string::npos)
                return;
            if (!stream.text.starts_with("HTTP/1.1 200"))
                return;
            stream.open = true;
            stream.text.erase(0, headerEnd + 4);
            if (++m_opened == kStreams)
                m_changed.notify_all();
        }
        // The body is chunked; an event is an "id:" line and what follows it up to a blank line.
        std::size_t at = 0;
        while ((at = stream.text.find("id: ")) != std::string::npos) {
            const auto end = stream.text.find("\n\n", at);
            if (end == std::string::npos)
                break;
            stream.text.erase(0, end + 2);
            if (stream.countedWrite == m_write || m_delivered == kStreams)
                continue;
            stream.countedWrite = m_write;
            m_latencies.push_back(milliseconds(now - m_sentAt));
            if (++m_delivered == kStreams)
                m_changed.notify_all();
        }
        // Pings, and what is left of events already counted.
        if (stream.text.size() > 65536)
            stream.text.clear();
    }

    std::vector<int> m_pollers;
    std::vector<Stream> m_streams;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stopping = false;
    std::string m_error;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_opened = 0;
    long m_write = 0;
    Clock::time_point m_sentAt;
    int m_delivered = kStreams;
    std::vector<double> m_latencies;
};

// The account whose project is renamed: registered through `serverPort`.
struct Account {
    std::string token;
    std::int64_t project = 0;
};

std::optional<Account> registerAccount(int serverPort)
{
    httplib::Client client("127.0.0.1", serverPort);
    const nlohmann::json registration{{"name", "Banc"},
                                      {"email", "banc@example.org"},
                                      {"password", "motdepasse-1"},
                                      {"password_confirmation", "motdepasse-1"}};
    const auto registered = client.Post("/api/auth/register", registration.dump(), "application/json");
    if (!registered || registered->status != 201)
        return std::nullopt;
    Account account;
    account.token = nlohmann::json::parse(registered->body).at("data").at("token").get<std::string>();
    const httplib::Headers headers{{"Authorization", "Bearer " + account.token}};
    const auto created = client.Post("/api/projects", headers, R"({"name": "Nom 0"})", "application/json");
    if (!created || created->status != 201)
        return std::nullopt;
    account.project = nlohmann::json::parse(created->body).at("data").at("project").at("id").get<std::int64_t>();
    return account;
}

// The servers of every set-up, started once; the streams of the set-up being measured.
struct Bench {
    std::unique_ptr<PlenoraServerProcess> sqlite;
    std::optional<Account> sqliteAccount;
    std::unique_ptr<PostgresCluster> cluster;
    std::unique_ptr<PlenoraServerProcess> first;
    std::unique_ptr<PlenoraServerProcess> second;
    std::optional<Account> postgresqlAccount;
    std::string postgresqlError;

    int streamedSetup = -1;
    std::unique_ptr<StreamReader> streams;

    Bench()
    {
        sqlite = std::make_unique<PlenoraServerProcess>();
        if (sqlite->start())
            sqliteAccount = registerAccount(port(*sqlite));
        if (PostgresCluster::binaryFolder().isEmpty()) {
            postgresqlError = "PostgreSQL is not installed";
            return;
        }
        try {
            cluster = std::make_unique<PostgresCluster>(PostgresCluster::Durability::Full);
            const QString database = QString::fromStdString(cluster->createDatabase());
            first = std::make_unique<PlenoraServerProcess>(database);
            second = std::make_unique<PlenoraServerProcess>(database);
            if (!first->start() || !second->start()) {
                postgresqlError = "plenora-server did not start on PostgreSQL";
                return;
            }
            postgresqlAccount = registerAccount(port(*first));
        } catch (const std::exception& error) {
            postgresqlError = error.what();
        }
    }
};

Bench& bench()
{
    static Bench shared;
    return shared;
}

void renameReachesTheStreams(benchmark::State& state)
{
    Bench& servers = bench();
    const int setup = static_cast<int>(state.range(0));
    const bool postgresql = setup > 0;
    const std::optional<Account>& account = postgresql ? servers.postgresqlAccount : servers.sqliteAccount;
    if (!account) {
        state.SkipWithError(postgresql && !servers.postgresqlError.empty() ? servers.postgresqlError.c_str()
                                                                           : "the account could not be made");
        return;
    }
    const PlenoraServerProcess& writer = postgresql ? *servers.first : *servers.sqlite;
    const PlenoraServerProcess& streamed = setup == 2 ? *servers.second : writer;
    if (servers.streamedSetup != setup) {
        // Only one set-up's streams are open at a time.
        servers.streams.reset();
        servers.streams = std::make_unique<StreamReader>(port(streamed), account->token);
        servers.streamedSetup = setup;
    }
    StreamReader& streams = *servers.streams;
    if (!streams.error().empty()) {
        state.SkipWithError(streams.error().c_str());
        return;
    }
    httplib::Client client("127.0.0.1", port(writer));
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const httplib::Headers headers{{"Authorization", "Bearer " + account->token}};
    const std::string path = "/api/projects/" + std::to_string(account->project);
    static int renames = 0;
    for (auto _ : state) {
        std::vector<double> latencies;
        std::vector<double> replies;
        int missed = 0;
        for (int write = 0; write < kWrites; ++write) {
            const std::string body = nlohmann::json{{"name", "Nom " + std::to_string(++renames)}}.dump();
            streams.arm();
            const auto sent = Clock::now();
            const auto reply = client.Put(path, headers, body, "application/json");
            replies.push_back(milliseconds(Clock::now() - sent));
            if (!reply || reply->status != 200) {
                state.SkipWithError("a rename was refused");
                return;
            }
            missed += streams.collect(latencies);
            std::this_thread::sleep_for(kPause);
        }
        state.SetIterationTime(quantile(latencies, 0.99) / 1000);
        state.counters["p50_ms"] = quantile(latencies, 0.5);
        state.counters["max_ms"] = quantile(latencies, 1);
        state.counters["reply_p50_ms"] = quantile(replies, 0.5);
        state.counters["missed"] = missed;
    }
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

} // namespace

BENCHMARK(renameReachesTheStreams)
    ->Name("change_feed_p99")
    ->ArgName("setup")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // 1,000 streams and the servers' own connections, inherited by the servers.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
