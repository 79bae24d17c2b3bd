#pragma once

#include "account_store.h"
#include "idempotent_writes.h"
#include "known_tokens.h"
#include "reply_cache.h"
#include "server_clock.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plenora::server {

// What a route answers: the HTTP status, the French message and the payload of the
// envelope {status, message, data}.
struct Reply {
    int status = 200;
    std::string message;
    nlohmann::ordered_json data = nullptr;
    // The reply kept from the first request with the same idempotency key (IdempotentWrites).
    bool replayed = false;
};

// Registers routes on the HTTP server and gives each the same frame: the bearer token is
// checked (except on public routes), failures become envelopes with their status, and no
// exception reaches the HTTP library.
class RouteTable {
public:
    using UserHandler = std::function<Reply(const httplib::Request&, const User&)>;
    using PublicHandler = std::function<Reply(const httplib::Request&)>;
    // What, besides the user, the path and the revision of the user's data, a cached reply
    // depends on (such as today's date). Cached routes take no query parameters.
    using CacheKey = std::function<std::string()>;

    // A token older than tokenLifetime is refused like an unknown one; zero days: never.
    RouteTable(httplib::Server& server, AccountStore& accounts, IdempotencyStore& idempotency, ReplyCache& cache,
               const ServerClock& clock, std::chrono::days tokenLifetime)
        : m_server(server)
        , m_accounts(accounts)
        , m_idempotentWrites(idempotency)
        , m_cache(cache)
        , m_clock(clock)
        , m_tokenLifetime(tokenLifetime)
    {
    }

    void get(const std::string& pattern, UserHandler handler);
    // A read whose successful replies are served again while the user's data is unchanged.
    void cachedGet(const std::string& pattern, CacheKey cacheKey, UserHandler handler);
    // Writes, each safe to send again with an Idempotency-Key header (IdempotentWrites).
    void post(const std::string& pattern, UserHandler handler);
    void put(const std::string& pattern, UserHandler handler);
    void remove(const std::string& pattern, UserHandler handler);
    void publicGet(const std::string& pattern, PublicHandler handler);
    void publicPost(const std::string& pattern, PublicHandler handler);

    // The id captured by the pattern's first group; an id that is not a positive decimal
    // number names nothing, so it gives the 404 with notFoundMessage.
    static std::int64_t pathId(const httplib::Request& request, const std::string& notFoundMessage);
    // The bearer token of the Authorization header; empty when there is none.
    static std::string_view bearerToken(const httplib::Request& request);

    static std::string envelope(int status, const std::string& message, nlohmann::ordered_json data);
    // The envelope as the response, as it is (for errors, which are short).
    static void writeEnvelope(httplib::Response& response, int status, const std::string& message,
                              nlohmann::ordered_json data);
    // Runs a handler that fills the response; whatever it throws becomes an envelope.
    static void answer(httplib::Response& response, const std::function<void()>& handler);

private:
    httplib::Server::Handler withUser(UserHandler handler);
    // The write handler run once per idempotency key.
    UserHandler keyed(UserHandler handler);
    static httplib::Server::Handler withoutUser(PublicHandler handler);
    // The token's user, from the database (a query of its own); throws the 401 otherwise.
    User authenticate(const httplib::Request& request);
    // Runs the handler for the request's user, checking the token within its transactions
    // when the token is known and the store can, else by authenticate() first.
    Reply replyForUser(const httplib::Request& request, const UserHandler& handler);
    // The handler's reply for the known token's user, or nothing when the token turned out
    // refused (and is forgotten); the handler's exception when it threw and the token holds.
    std::optional<Reply> replyWithDeferredCheck(const httplib::Request& request, const UserHandler& handler,
                                                const std::string& tokenHash, const User& user);
    // The reply's envelope as the response, compressed when the request accepts gzip and it is
    // long enough (GzipCoding).
    static void writeReply(const httplib::Request& request, httplib::Response& response, Reply reply);
    // `body` as the response, `packed` when it is in the gzip coding.
    static void sendBody(httplib::Response& response, int status, const std::string& body, bool packed);
    // Tokens issued before this are refused: empty when tokens never expire.
    std::string issuedSince() const;

    httplib::Server& m_server;
    AccountStore& m_accounts;
    IdempotentWrites m_idempotentWrites;
    ReplyCache& m_cache;
    const ServerClock& m_clock;
    const std::chrono::days m_tokenLifetime;
    KnownTokens m_knownTokens;
};

} // namespace plenora::server
