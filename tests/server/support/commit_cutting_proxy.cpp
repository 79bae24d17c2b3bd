/*
 * Relays PostgreSQL connections on one background thread, which sleeps in poll until a socket has
 * something to read. The constructor opens the listener and builds the rewritten URI before it
 * starts that thread. Client bytes pass unchanged, while server bytes are gathered into whole
 * messages so that a COMMIT's answer can be recognised and withheld. The caller arms the cut and
 * reads the count through atomics; the table of pairs needs no lock, as the relay thread alone
 * touches it until the destructor has joined that thread.
 */
#include "commit_cutting_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

bool sendAll(int socket, const char* bytes, std::size_t size)
{
    while (size > 0) {
        // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE, which would end the process.
        const ssize_t sent = ::send(socket, bytes, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

CommitCuttingProxy::CommitCuttingProxy(const std::string& uri)
{
    const auto host = uri.find("@127.0.0.1:");
    const auto path = uri.find('/', host + 1);
    if (host == std::string::npos || path == std::string::npos)
        throw std::runtime_error("not a loopback URI: " + uri);
    // The marker is 11 characters long: with it at index 14 and the slash at 29, the port is the
    // 29 - 14 - 11 = 4 characters from index 25.
    m_serverPort = std::stoi(uri.substr(host + 11, path - host - 11));
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel choose; getsockname then reads the choice back for the URI.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 64) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(m_wake) != 0)
        throw std::runtime_error("the relay cannot listen");
    // Encryption is off because the server answers a TLS or GSS request with a lone byte, which
    // relayFromServer would hold back while it waits for five.
    m_uri = uri.substr(0, host) + "@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + uri.substr(path)
        + (uri.find('?') == std::string::npos ? "?" : "&") + "sslmode=disable&gssencmode=disable";
    m_thread = std::thread([this] { run(); });
}

CommitCuttingProxy::~CommitCuttingProxy()
{
    // The flag is set before the byte is written, so the thread that the pipe wakes from its
    // endless poll finds it set and leaves the loop.
    m_stopping = true;
    const char byte = 0;
    (void)!::write(m_wake[1], &byte, 1);
    m_thread.join();
    for (const auto& [client, pair] : m_pairs) {
        ::close(client);
        ::close(pair.server);
    }
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void CommitCuttingProxy::run()
{
    while (!m_stopping) {
        std::vector<pollfd> waiting{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& [client, pair] : m_pairs) {
            waiting.push_back({client, POLLIN, 0});
            waiting.push_back({pair.server, POLLIN, 0});
        }
        if (::poll(waiting.data(), waiting.size(), -1) < 0)
            continue;
        // A pair added here has no entry in `waiting` yet, so it is first polled on the next
        // round.
        if (waiting[1].revents & POLLIN)
            accept();
        for (std::size_t i = 2; i + 1 < waiting.size(); i += 2) {
            const int client = waiting[i].fd;
            auto found = m_pairs.find(client);
            if (found == m_pairs.end())
                continue;
            bool open = true;
            if (waiting[i].revents & (POLLIN | POLLHUP | POLLERR))
                open = relayFromClient(client, found->second);
            if (open && (waiting[i + 1].revents & (POLLIN | POLLHUP | POLLERR)))
                open = relayFromServer(client, found->second);
            if (!open) {
                ::close(client);
                ::close(found->second.server);
                m_pairs.erase(found);
            }
        }
    }
}

void CommitCuttingProxy::accept()
{
    const int client = ::accept(m_listener, nullptr, nullptr);
    if (client < 0)
        return;
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(m_serverPort);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_pairs.emplace(client, Pair{server, {}});
}

bool CommitCuttingProxy::relayFromClient(int client, Pair& pair)
{
    char bytes[16384];
    const ssize_t received = ::recv(client, bytes, sizeof bytes, 0);
    return received > 0 && sendAll(pair.server, bytes, static_cast<std::size_t>(received));
}

bool CommitCuttingProxy::relayFromServer(int client, Pair& pair)
{
    char bytes[16384];
    const ssize_t received = ::recv(pair.server, bytes, sizeof bytes, 0);
    if (received <= 0)
        return false;
    pair.fromServer.append(bytes, static_cast<std::size_t>(received));
    // Each message of the server: a type byte, then its length (itself included).
    std::size_t whole = 0;
    while (pair.fromServer.size() - whole >= 5) {
        std::uint32_t length = 0;
        std::memcpy(&length, pair.fromServer.data() + whole + 1, sizeof length);
        length = ntohl(length);
        if (pair.fromServer.size() - whole < 1 + length)
            break;
        // The answer to a commit is 'C', the length 11 and the seven bytes of COMMIT with its NUL,
        // 12 bytes in all. Comparing the NUL too keeps out longer tags such as COMMIT PREPARED.
        const bool commitDone = pair.fromServer[whole] == 'C'
            && pair.fromServer.compare(whole + 5, 7, std::string("COMMIT\0", 7)) == 0;
        // The exchange runs only for a COMMIT's answer and disarms in the same step, so one arming
        // cuts one connection.
        if (commitDone && m_armed.exchange(false)) {
            // What came before the COMMIT's answer goes through; the answer never does.
            sendAll(client, pair.fromServer.data(), whole);
            // Counted before run() closes the sockets, so a client that sees the loss already
            // finds it in cuts().
            ++m_cuts;
            return false;
        }
        whole += 1 + length;
    }
    const bool sent = sendAll(client, pair.fromServer.data(), whole);
    // A message that has arrived only in part stays here until a later recv completes it.
    pair.fromServer.erase(0, whole);
    return sent;
}
