#pragma once

#include "api_server.h"
#include "password_hasher.h"
#include "server_clock.h"
#include "store.h"
#include "test_database.h"

#include <QTemporaryDir>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <thread>

// QCOMPARE for JSON values: QCOMPARE itself cannot take them (their implicit conversions
// make its overloads ambiguous).
#define QCOMPARE_JSON(actual, expected)                                                                     \
    do {                                                                                                   \
        const nlohmann::json actualJson_ = (actual);                                                       \
        const nlohmann::json expectedJson_ = (expected);                                                   \
        QVERIFY2(actualJson_ == expectedJson_,                                                             \
                 ("actual " + actualJson_.dump() + ", expected " + expectedJson_.dump()).c_str());         \
    } while (false)

// One reply as a test sees it: the HTTP status, the headers and the body, parsed when it
// is JSON.
struct ApiReply {
    int status = 0;
    httplib::Headers headers;
    std::string text;
    nlohmann::json body;

    const nlohmann::json& data() const { return body.at("data"); }
};

// A plenora-server running in this process on an ephemeral loopback port, over a fresh
// database of the engine under test (TestDatabase), with a fixed clock and the cheapest
// password hashes.
class TestServer {
public:
    static constexpr const char* defaultToday = "2025-06-15";

    // Over the database at `location` when one is given, as a second instance sharing it.
    explicit TestServer(plenora::server::ApiServer::Settings settings = {.workerThreads = 8},
                        const std::string& location = {});
    ~TestServer();

    plenora::server::FixedServerClock& clock() { return m_clock; }
    int port() const { return m_port; }
    // Where the data is: a SQLite file or a PostgreSQL URI (StoreLocation).
    const std::string& databaseLocation() const { return m_location; }

    ApiReply get(const std::string& path, const std::string& token = {});
    ApiReply post(const std::string& path, const nlohmann::json& body, const std::string& token = {});
    ApiReply put(const std::string& path, const nlohmann::json& body, const std::string& token = {});
    ApiReply remove(const std::string& path, const std::string& token = {});
    // Sends the body text as it is, for malformed and hostile bodies.
    ApiReply send(const std::string& method, const std::string& path, const std::string& body,
                  const std::string& token = {});
    ApiReply sendWithHeaders(const std::string& method, const std::string& path, const std::string& body,
                             const httplib::Headers& headers);

    // Registers an account and gives its bearer token.
    std::string registerUser(const std::string& name, const std::string& email);

    // Creation helpers that fail the test when the server refuses; each gives the new id.
    std::int64_t createProject(const std::string& token, const nlohmann::json& body);
    std::int64_t createAction(const std::string& token, std::int64_t projectId, const std::string& name);
    std::int64_t createSubAction(const std::string& token, std::int64_t actionId, const std::string& name);
    std::int64_t createTask(const std::string& token, std::int64_t subActionId, const std::string& name,
                            const std::string& dueDate = {});

private:
    QTemporaryDir m_folder;
    std::string m_location;
    plenora::server::FixedServerClock m_clock;
    std::unique_ptr<plenora::server::Store> m_store;
    plenora::server::PasswordHasher m_hasher{plenora::server::PasswordHasher::Cost::Minimal};
    std::unique_ptr<plenora::server::ApiServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};
