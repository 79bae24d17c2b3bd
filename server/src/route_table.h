#pragma once

#include "account_store.h"
#include "api_error.h"
#include "http_request.h"
#include "http_response.h"
#include "idempotent_writes.h"
#include "known_tokens.h"
#include "reply_cache.h"
#include "server_clock.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace plenora::server {

// What a route answers: the HTTP status, the French message and the payload of the
// envelope {status, message, data}.
struct Reply {
    int status = 200;
    std::string message;
    nlohmann::ordered_json data = nullptr;
    // The payload already written as JSON text (JsonWriter), in place of `data` when not empty:
    // long lists are written once, straight into the reply.
    std::string dataText;
    // The reply kept from the first request with the same idempotency key (IdempotentWrites).
    bool replayed = false;
};

// The routes of the service, each with the same frame: the bearer token is checked (except
// on public routes), failures become envelopes with their status, and no exception reaches
// the HTTP server.
class RouteTable {
public:
    using UserHandler = std::function<Reply(const HttpRequest&, const User&)>;
    using PublicHandler = std::function<Reply(const HttpRequest&)>;
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    // Answers the request only when it can do so without waiting (true), on the thread that
    // read it; otherwise leaves the response alone for the route's handler.
    using AtOnceHandler = std::function<bool(const HttpRequest&, HttpResponse&)>;

    struct Route {
        std::string method;
        std::regex pattern;
        // The pattern's text up to its first special character: a path that does not start so
        // is not tried against the pattern; the whole pattern when it has none, and then only
        // that very path matches.
        std::string literalPrefix;
        bool isLiteral = false;
        // Without a well-formed bearer token the request is refused before its body is read.
        bool needsToken = true;
        // Public reads take no body: one that is sent is left unread.
        bool readsBody = true;
        Handler handler;
        // Tried first where there is one.
        AtOnceHandler atOnce;
    };
    // What, besides the user, the path and the revision of the user's data, a cached reply
    // depends on (such as today's date). Cached routes take no query parameters.
    using CacheKey = std::function<std::string()>;

    // A token older than tokenLifetime is refused like an unknown one; zero days: never.
    RouteTable(AccountStore& accounts, IdempotencyStore& idempotency, ReplyCache& cache, const ServerClock& clock,
               std::chrono::days tokenLifetime)
        : m_accounts(accounts)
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
    // A read whose connection, once its token is checked, becomes a stream of the user's
    // changes (HttpResponse::eventStreamUser).
    void eventStream(const std::string& pattern);

    // The route for the request's method and whole path, with the pattern's groups in
    // request.matches; nothing when there is none. HEAD finds the GET routes.
    const Route* find(HttpRequest& request) const;
    // The token's user as the database has it now, unless the token is revoked or expired.
    std::optional<User> currentUserOfToken(const std::string& tokenHash);
    // Told by the logout route once the token is revoked.
    void forgetToken(const std::string& tokenHash) { m_knownTokens.forget(tokenHash); }
    // The 401 of a request without a token that opens an account.
    static ApiError unauthorized();

    // The id captured by the pattern's first group; an id that is not a positive decimal
    // number names nothing, so it gives the 404 with notFoundMessage.
    static std::int64_t pathId(const HttpRequest& request, const std::string& notFoundMessage);
    // The bearer token of the Authorization header; empty when there is none.
    static std::string_view bearerToken(const HttpRequest& request);

    static std::string envelope(int status, const std::string& message, nlohmann::ordered_json data);
    static std::string envelope(Reply reply);
    // The envelope as the response, as it is (for errors, which are short).
    static void writeEnvelope(HttpResponse& response, int status, const std::string& message,
                              nlohmann::ordered_json data);
    // Runs a handler that fills the response; whatever it throws becomes an envelope.
    static void answer(HttpResponse& response, const std::function<void()>& handler);

private:
    void add(std::string method, const std::string& pattern, bool needsToken, bool readsBody, Handler handler,
             AtOnceHandler atOnce = nullptr);
    // The kept reply of a cached read for the user, in the coding the request accepts, as the
    // response: false when there is none.
    bool sendCached(const HttpRequest& request, std::string key, const User& user, HttpResponse& response);
    Handler withUser(UserHandler handler);
    static Handler withoutUser(PublicHandler handler);
    // The write handler run once per idempotency key.
    UserHandler keyed(UserHandler handler);
    // The token's user, from what this instance knows (vouchedCheck) or else from the
    // database (a query of its own); throws the 401 otherwise.
    User authenticate(const HttpRequest& request);
    // The token's check kept from an earlier request, when the store's mark `now` shows that
    // nothing was committed since it was read and the token has not aged past its lifetime
    // (not issued before `issuedSince`): its user and revision then hold without a query.
    std::shared_ptr<const KnownTokens::Check> vouchedCheck(const std::string& tokenHash,
                                                           const std::optional<CommitMark>& now,
                                                           const std::string& issuedSince) const;
    // Keeps the grant read after the store showed `mark`, where it will be of use.
    void rememberGrant(const std::string& tokenHash, const AccountStore::TokenGrant& grant,
                       const std::optional<CommitMark>& mark);
    // Runs the handler for the request's user, checking the token within its transactions
    // when the token is known and the store can, else by authenticate() first.
    Reply replyForUser(const HttpRequest& request, const UserHandler& handler);
    // The handler's reply for the known token's user, or nothing when the token turned out
    // refused (and is forgotten); the handler's exception when it threw and the token holds.
    std::optional<Reply> replyWithDeferredCheck(const HttpRequest& request, const UserHandler& handler,
                                                const std::string& tokenHash, const User& user);
    // The reply's envelope as the response, compressed when the request accepts gzip and it is
    // long enough (GzipCoding).
    static void writeReply(const HttpRequest& request, HttpResponse& response, Reply reply);
    // `body` as the response, `packed` when it is in the gzip coding.
    static void sendBody(HttpResponse& response, int status, std::string body, bool packed);
    static void sendBody(HttpResponse& response, int status, std::shared_ptr<const std::string> kept, bool packed);
    // Tokens issued before this are refused: empty when tokens never expire.
    std::string issuedSince() const;

    std::vector<Route> m_routes;
    AccountStore& m_accounts;
    IdempotentWrites m_idempotentWrites;
    ReplyCache& m_cache;
    const ServerClock& m_clock;
    const std::chrono::days m_tokenLifetime;
    KnownTokens m_knownTokens;
};

} // namespace plenora::server
