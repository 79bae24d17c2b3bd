#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>

// A loopback TCP relay in front of a PostgreSQL server that cuts a connection at one chosen
// moment: once armed, the first COMMIT the server answers, on any connection, is never
// delivered; the connection is closed instead. The transaction is then committed while its
// client sees the connection lost, waiting for the outcome: the moment a database outage
// leaves a write's outcome unknown, made to happen on purpose. Clients connect without TLS
// (the relay reads the server's messages).
class CommitCuttingProxy {
public:
    // Relays to the server of `uri` (postgresql://user@127.0.0.1:PORT/db); throws
    // std::runtime_error when it cannot listen.
    explicit CommitCuttingProxy(const std::string& uri);
    ~CommitCuttingProxy();
    CommitCuttingProxy(const CommitCuttingProxy&) = delete;
    CommitCuttingProxy& operator=(const CommitCuttingProxy&) = delete;

    // The URI, made to go through the relay.
    const std::string& uri() const { return m_uri; }
    void cutAfterNextCommit() { m_armed = true; }
    // How many connections were cut so far.
    int cuts() const { return m_cuts; }

private:
    // The relay's connection to the server for one client's (the key of m_pairs), with
    // the server's bytes not yet read as whole messages.
    struct Pair {
        int server = -1;
        std::string fromServer;
    };

    void run();
    void accept();
    // Relay what one side sent to the other; false when the pair is to be closed.
    bool relayFromClient(int client, Pair& pair);
    bool relayFromServer(int client, Pair& pair);

    int m_serverPort = 0;
    std::string m_uri;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_armed = false;
    std::atomic<int> m_cuts = 0;
    std::atomic<bool> m_stopping = false;
    std::map<int, Pair> m_pairs;
    std::thread m_thread;
};
