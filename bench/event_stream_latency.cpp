// Event latency of server_http_load.sh: opens STREAMS event streams (GET /api/events) of one
// account, then renames one of its projects WRITES times, INTERVAL_MS apart, and times how
// long each stream takes to get each change, from the moment the write was sent. Prints the
// median, 99th percentile and worst latency over every stream and write, and how many
// deliveries never came (several changes that come before a stream is written to arrive as
// one event, the latest).
//
//   event_stream_latency PORT TOKEN PROJECT_ID STREAMS WRITES INTERVAL_MS
#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Sends the stream request and returns without reading the reply, which is left to the poll loop
// in main. Returns -1 if the socket, the connection or a full send fails; otherwise the caller
// closes the descriptor.
int openStream(int port, const std::string& token)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    const std::string request = "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
    // With MSG_NOSIGNAL, a connection already closed by the server gives an error here rather than
    // a SIGPIPE that would end the process.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return -1;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 7) {
        std::cerr << "usage: event_stream_latency PORT TOKEN PROJECT_ID STREAMS WRITES INTERVAL_MS\n";
        return 2;
    }
    const int port = std::stoi(argv[1]);
    const std::string token = argv[2];
    const std::string projectId = argv[3];
    const int streamCount = std::stoi(argv[4]);
    const int writes = std::stoi(argv[5]);
    const auto interval = std::chrono::milliseconds(std::stoi(argv[6]));

    rlimit limit{};
    // Each stream holds a descriptor, so the soft limit is raised to the hard one, which needs no
    // privilege.
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);

    const int poller = ::epoll_create1(0);
    std::vector<std::string> pending(static_cast<std::size_t>(streamCount));
    std::vector<int> fds;
    for (int i = 0; i < streamCount; ++i) {
        const int fd = openStream(port, token);
        if (fd < 0) {
            std::cerr << "stream " << i << " could not open\n";
            return 1;
        }
        epoll_event interest{};
        interest.events = EPOLLIN;
        // The stream's index, not its descriptor, comes back with each readiness event: it selects
        // the slot in both fds and pending.
        interest.data.u32 = static_cast<std::uint32_t>(i);
        ::epoll_ctl(poller, EPOLL_CTL_ADD, fd, &interest);
        fds.push_back(fd);
    }

    // Publishes writeStarts to the main thread: slot i is filled before the counter becomes i + 1,
    // so a reader that sees n may read slots 0 to n - 1. The vector has its full size from the
    // start, since growing it would move slots under that reader.
    std::atomic<int> writesSent{0};
    std::vector<Clock::time_point> writeStarts(static_cast<std::size_t>(writes));
    std::atomic<bool> writing{true};
    std::vector<double> latencies;
    long events = 0;
    std::thread writer([&] {
        // Lets the streams' headers through first.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        const httplib::Headers headers{{"Authorization", "Bearer " + token}};
        for (int i = 0; i < writes; ++i) {
            writeStarts[static_cast<std::size_t>(i)] = Clock::now();
            writesSent.store(i + 1);
            // Put blocks until the reply, so writes never overlap: with a 5 ms reply and a 20 ms
            // interval, they start about 25 ms apart.
            client.Put("/api/projects/" + projectId, headers, "{\"name\":\"Renommé " + std::to_string(i) + "\"}",
                       "application/json");
            std::this_thread::sleep_for(interval);
        }
        // Leaves the last change a second to reach the streams before the receiving loop stops.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        writing = false;
    });

    epoll_event ready[256];
    char buffer[4096];
    while (writing) {
        // The 100 ms timeout lets the loop notice that writing has ended even when no stream has
        // data.
        const int count = ::epoll_wait(poller, ready, 256, 100);
        const auto now = Clock::now();
        for (int r = 0; r < count; ++r) {
            const auto index = ready[r].data.u32;
            // One read per wakeup is enough: the poller is level-triggered, so bytes beyond the
            // buffer make the stream ready again at the next wait.
            const auto got = ::recv(fds[index], buffer, sizeof buffer, 0);
            if (got <= 0) {
                ::epoll_ctl(poller, EPOLL_CTL_DEL, fds[index], nullptr);
                continue;
            }
            std::string& text = pending[index];
            text.append(buffer, static_cast<std::size_t>(got));
            std::size_t at = 0;
            // An event runs from "id: " to a blank line. An incomplete one stays in pending for
            // the next read; a complete one is erased with whatever precedes it, such as the
            // response headers.
            while ((at = text.find("id: ")) != std::string::npos) {
                const auto end = text.find("\n\n", at);
                if (end == std::string::npos)
                    break;
                const int sent = writesSent.load();
                // Events that come before the first write have no start time, so they are consumed
                // but not counted.
                if (sent > 0) {
                    latencies.push_back(std::chrono::duration<double, std::milli>(
                                            now - writeStarts[static_cast<std::size_t>(sent - 1)])
                                            .count());
                    ++events;
                }
                text.erase(0, end + 2);
            }
            if (text.size() > 65536)
                text.clear();
        }
    }
    writer.join();
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double share) {
        // Takes the sample at share × size, rounded down: of 200 sorted samples, 0.99 gives index
        // 198. The min keeps a share of 1 inside the vector.
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(share * latencies.size()))];
    };
    const long expected = static_cast<long>(streamCount) * writes;
    std::printf("%d streams, %d writes: %ld events of %ld; latency p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", streamCount,
                writes, events, expected, at(0.5), at(0.99), latencies.empty() ? 0.0 : latencies.back());
    for (const int fd : fds)
        ::close(fd);
    return 0;
}
