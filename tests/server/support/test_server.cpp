/*
 * Starts a real API server on a thread of this process and talks to it over HTTP. The constructor
 * opens the store, binds a port and launches the listening thread; the destructor stops the server
 * and joins the thread. All requests end in sendWithHeaders(), which returns any HTTP status as an
 * ApiReply and throws only when the exchange itself fails. The creation helpers build on it and
 * throw when the server does not answer 201, so a test's setup cannot fail unnoticed.
 */
#include "test_server.h"

#include "store_location.h"

#include <chrono>
#include <stdexcept>

using namespace plenora::server;

namespace {

std::chrono::system_clock::time_point fixedNow()
{
    using namespace std::chrono;
    // 09:00 UTC on the day that defaultToday names; the two must be changed together.
    return sys_days{year{2025} / June / 15} + hours{9};
}

httplib::Headers authorization(const std::string& token)
{
    httplib::Headers headers{{"Accept", "application/json"}};
    // Without a token no Authorization header is sent at all, which is how a test makes an
    // anonymous request.
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    return headers;
}

std::int64_t createdId(const ApiReply& reply, const char* key)
{
    if (reply.status != 201)
        throw std::runtime_error("creation refused with " + std::to_string(reply.status) + ": " + reply.text);
    // The id sits at data.<key>.id, for example data.project.id; at() throws if a level is
    // missing.
    return reply.data().at(key).at("id").get<std::int64_t>();
}

} // namespace

TestServer::TestServer(ApiServer::Settings settings, const std::string& location)
    : m_clock(fixedNow(), *CalendarDate::parse(defaultToday))
{
    if (!m_folder.isValid())
        throw std::runtime_error("no temporary folder");
    // An explicit location lets a second server work on the database of a first one, whose
    // databaseLocation() supplies it.
    m_location = location.empty() ? TestDatabase::freshLocation(m_folder) : location;
    m_store = StoreLocation(m_location).open(m_clock, 4);
    m_server = std::make_unique<ApiServer>(*m_store, m_clock, m_hasher, settings);
    // Port 0 asks for any free port. Binding happens before the thread starts, so the port is
    // known and a failure can be thrown from here.
    const auto port = m_server->bind("127.0.0.1", 0);
    if (!port)
        throw std::runtime_error("cannot bind a loopback port");
    m_port = *port;
    // Listening occupies its thread until the server is stopped, so it cannot run on the test's
    // own.
    m_thread = std::thread([this] { m_server->listen(); });
    // Polls every 5 ms, at most 200 times, so it waits about one second at the longest and then
    // carries on.
    for (int i = 0; i < 200 && !m_server->isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TestServer::~TestServer()
{
    // The stop has to come first: join() waits for listen() to return.
    m_server->stop();
    m_thread.join();
}

ApiReply TestServer::get(const std::string& path, const std::string& token)
{
    return sendWithHeaders("GET", path, {}, authorization(token));
}

ApiReply TestServer::post(const std::string& path, const nlohmann::json& body, const std::string& token)
{
    return send("POST", path, body.dump(), token);
}

ApiReply TestServer::put(const std::string& path, const nlohmann::json& body, const std::string& token)
{
    return send("PUT", path, body.dump(), token);
}

ApiReply TestServer::remove(const std::string& path, const std::string& token)
{
    return sendWithHeaders("DELETE", path, {}, authorization(token));
}

ApiReply TestServer::send(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& token)
{
    return sendWithHeaders(method, path, body, authorization(token));
}

ApiReply TestServer::sendWithHeaders(const std::string& method, const std::string& path, const std::string& body,
                                     const httplib::Headers& headers)
{
    // Each request uses a new client, so no connection or header is carried over from an earlier
    // call.
    httplib::Client client("127.0.0.1", m_port);
    // A server that does not answer makes the test fail after 10 seconds instead of hanging it.
    client.set_read_timeout(10, 0);
    client.set_tcp_nodelay(true);
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = headers;
    // The body is sent for POST and PUT only; with another method the argument is ignored.
    if (method == "POST" || method == "PUT") {
        request.body = body;
        request.set_header("Content-Type", "application/json");
    }
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    // Only a transport failure throws here. Statuses such as 401 or 429 are ordinary replies for
    // the test to check.
    if (!client.send(request, response, error))
        throw std::runtime_error("request failed: " + httplib::to_string(error));
    ApiReply reply;
    reply.status = response.status;
    reply.headers = response.headers;
    reply.text = response.body;
    // Parsing without exceptions turns a body that is not JSON into a discarded value; the raw
    // text stays available in reply.text.
    reply.body = nlohmann::json::parse(response.body, nullptr, false);
    return reply;
}

std::string TestServer::registerUser(const std::string& name, const std::string& email)
{
    // Every account gets the same password, so a test that signs in later must send "motdepasse".
    const auto reply = post("/api/auth/register", {{"name", name},
                                                   {"email", email},
                                                   {"password", "motdepasse"},
                                                   {"password_confirmation", "motdepasse"}});
    if (reply.status != 201)
        throw std::runtime_error("registration refused: " + reply.text);
    return reply.data().at("token").get<std::string>();
}

std::int64_t TestServer::createProject(const std::string& token, const nlohmann::json& body)
{
    return createdId(post("/api/projects", body, token), "project");
}

std::int64_t TestServer::createAction(const std::string& token, std::int64_t projectId, const std::string& name)
{
    return createdId(post("/api/projects/" + std::to_string(projectId) + "/actions", {{"name", name}}, token),
                     "action");
}

std::int64_t TestServer::createSubAction(const std::string& token, std::int64_t actionId, const std::string& name)
{
    return createdId(post("/api/actions/" + std::to_string(actionId) + "/sub-actions", {{"name", name}}, token),
                     "sub_action");
}

std::int64_t TestServer::createTask(const std::string& token, std::int64_t subActionId, const std::string& name,
                                    const std::string& dueDate)
{
    nlohmann::json body{{"name", name}};
    // An empty date leaves the member out of the request rather than sending an empty string.
    if (!dueDate.empty())
        body["due_date"] = dueDate;
    return createdId(post("/api/sub-actions/" + std::to_string(subActionId) + "/tasks", body, token), "task");
}
