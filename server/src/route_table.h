#pragma once

#include "store.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace plenora::server {

// What a route answers: the HTTP status, the French message and the payload of the
// envelope {status, message, data}.
struct Reply {
    int status = 200;
    std::string message;
    nlohmann::ordered_json data = nullptr;
};

// Registers routes on the HTTP server and gives each the same frame: the bearer token is
// checked (except on public routes), failures become envelopes with their status, and no
// exception reaches the HTTP library.
class RouteTable {
public:
    using UserHandler = std::function<Reply(const httplib::Request&, const User&)>;
    using PublicHandler = std::function<Reply(const httplib::Request&)>;

    RouteTable(httplib::Server& server, Store& store) : m_server(server), m_store(store) {}

    void get(const std::string& pattern, UserHandler handler);
    void post(const std::string& pattern, UserHandler handler);
    void put(const std::string& pattern, UserHandler handler);
    void remove(const std::string& pattern, UserHandler handler);
    void publicPost(const std::string& pattern, PublicHandler handler);

    // The id captured by the pattern's first group; an id that is not a positive decimal
    // number names nothing, so it gives the 404 with notFoundMessage.
    static std::int64_t pathId(const httplib::Request& request, const std::string& notFoundMessage);

    static void writeEnvelope(httplib::Response& response, int status, const std::string& message,
                              const nlohmann::ordered_json& data);
    // Runs a handler and turns whatever it throws into an envelope.
    static void answer(httplib::Response& response, const std::function<Reply()>& handler);

private:
    httplib::Server::Handler withUser(UserHandler handler);
    User authenticate(const httplib::Request& request);

    httplib::Server& m_server;
    Store& m_store;
};

} // namespace plenora::server
