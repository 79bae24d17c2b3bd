/*
 * Routes requests to handlers and wraps each handler so that token checks, the JSON envelope,
 * compression and error replies are handled in one place. The registering methods store the
 * wrapped handler through add(), and find() later picks the route for a request. Inside a wrapper,
 * answer() turns exceptions into envelopes, so the code under it refuses a request by throwing. A
 * remembered token spares a query only while the store's commit mark is unchanged; otherwise it is
 * checked during or after the handler. A cached body is looked up with the user's data revision,
 * so that revision has to be known first.
 */
#include "route_table.h"

#include "access_token.h"
#include "api_error.h"
#include "commit_outcome_unknown.h"
#include "database_error.h"
#include "deferred_token_check.h"
#include "gzip_coding.h"
#include "json_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace plenora::server {

void RouteTable::add(std::string method, const std::string& pattern, bool needsToken, bool readsBody, Handler handler,
                     AtOnceHandler atOnce)
{
    // For /api/projects/(\d+) the first special character is the parenthesis, so the prefix is
    // /api/projects/ and the regex still decides. Without a special character the search gives
    // npos, substr() keeps the whole pattern, and find() compares it as plain text.
    const auto special = pattern.find_first_of(".[]{}()*+?^$|\\");
    m_routes.push_back(Route{std::move(method), std::regex(pattern), pattern.substr(0, special),
                             special == std::string::npos, needsToken, readsBody, std::move(handler),
                             std::move(atOnce)});
}

const RouteTable::Route* RouteTable::find(HttpRequest& request) const
{
    const std::string& method = request.method == "HEAD" ? std::string("GET") : request.method;
    // Routes are tried in the order they were added and the first match wins, so where two
    // patterns fit the same path, the narrower one has to be added first.
    for (const auto& route : m_routes) {
        if (route.method != method || !request.path.starts_with(route.literalPrefix))
            continue;
        // The prefix already matched, so equal length means equal path. The matches are emptied
        // because an earlier regex attempt may have touched them; pathId() then finds no group and
        // answers 404.
        if (route.isLiteral) {
            if (request.path.size() != route.literalPrefix.size())
                continue;
            request.matches = std::smatch();
            return &route;
        }
        // The groups in request.matches are iterators into request.path, not copies, so the path
        // must stay unchanged until the handler has read them.
        if (std::regex_match(request.path, request.matches, route.pattern))
            return &route;
    }
    request.matches = std::smatch();
    return nullptr;
}

void RouteTable::get(const std::string& pattern, UserHandler handler)
{
    add("GET", pattern, true, true, withUser(std::move(handler)));
}

void RouteTable::cachedGet(const std::string& pattern, CacheKey cacheKey, UserHandler handler)
{
    // For user 7, the path /api/dashboard and a cache key of 2025-03-05, the key is those three
    // texts joined by line feeds. The user's id keeps accounts apart. The data revision is not
    // part of the key: it is handed to the cache beside it.
    const auto keyOf = [cacheKey](const HttpRequest& request, const User& user) {
        std::string key = std::to_string(user.id);
        // With room for the coding that sendCached adds.
        key.reserve(key.size() + request.path.size() + 32);
        key.append("\n").append(request.path).append("\n").append(cacheKey());
        return key;
    };
    // A kept reply needs the token's user and revision: known from an earlier request while
    // nothing was committed since, else one query, and where the store answers either without
    // waiting, the reply is sent from the thread that read the request.
    AtOnceHandler atOnce = [this, keyOf](const HttpRequest& request, HttpResponse& response) {
        const std::string_view token = bearerToken(request);
        if (!AccessToken::isWellFormed(token))
            return false;
        try {
            const std::string tokenHash = AccessToken::digest(token);
            const std::string since = issuedSince();
            // The mark is read before the lookup. If a commit lands between the two, the grant is
            // kept with the older mark and vouchedCheck() turns it down later; in the other order,
            // an outdated grant could pass for a current one.
            const auto mark = m_accounts.commitMark();
            if (const auto known = vouchedCheck(tokenHash, mark, since))
                return sendCached(request, keyOf(request, known->grant.user), known->grant.user, response);
            // Two kinds of absence: no lookup means the store could not answer without waiting, so
            // the handler takes over; a lookup without a grant means the token is refused, and the
            // 401 leaves from here.
            const auto lookup = m_accounts.grantOfTokenAtOnce(tokenHash, since);
            if (!lookup)
                return false;
            if (!lookup->grant) {
                m_knownTokens.forget(tokenHash);
                answer(response, [] { throw unauthorized(); });
                return true;
            }
            rememberGrant(tokenHash, *lookup->grant, mark);
            const User& user = lookup->grant->user;
            return sendCached(request, keyOf(request, user), user, response);
        } catch (const std::exception&) {
            // The handler asks again, and answers the failure in its envelope.
            response = HttpResponse();
            // False passes the request to the handler, which has to find an untouched response,
            // hence the reset: the failure may have come after some headers were set.
            return false;
        }
    };
    add("GET", pattern, true, true,
        [this, keyOf, handler = std::move(handler)](const HttpRequest& request, HttpResponse& response) {
        answer(response, [&] {
            const User user = authenticate(request);
            const std::string key = keyOf(request, user);
            // The cache is tried here too, because the attempt above also gives up when only the
            // token lookup would have waited, although the reply itself may be kept.
            if (sendCached(request, key, user, response))
                return;
            // sendCached() also returns false for a plain body that should first be compressed, so
            // the plain body is looked up again and the handler runs only when it is missing.
            auto body = m_cache.find(key, user.dataRevision);
            if (!body) {
                Reply reply = handler(request, user);
                const int status = reply.status;
                body = std::make_shared<const std::string>(envelope(std::move(reply)));
                // Only a 200 is kept. A reply with another status is sent uncompressed, and the
                // next such request runs the handler again.
                if (status != 200) {
                    sendBody(response, status, body, false);
                    return;
                }
                // The revision was read before the data, so the body is never older than it.
                m_cache.store(key, user.dataRevision, body);
            }
            if (body->size() >= GzipCoding::minimumBytes
                && GzipCoding::isAcceptedBy(request.get_header_value("Accept-Encoding"))) {
                const auto packed = std::make_shared<const std::string>(GzipCoding::compress(*body));
                // The suffix must stay equal to packedSuffix in sendCached(), or the compressed
                // body would be stored and not found. The plain body stays under its own key for
                // clients that do not accept gzip.
                m_cache.store(key + "\ngzip", user.dataRevision, packed);
                sendBody(response, 200, packed, true);
                return;
            }
            sendBody(response, 200, body, false);
        });
    }, std::move(atOnce));
}

bool RouteTable::sendCached(const HttpRequest& request, std::string key, const User& user,
                            HttpResponse& response)
{
    // The compressed body is kept beside the plain one, under a key of its own.
    const bool packs = GzipCoding::isAcceptedBy(request.get_header_value("Accept-Encoding"));
    // The compressed form is tried first. When it is missing, the suffix is cut off again, which
    // restores the plain key for the second lookup.
    if (packs) {
        static constexpr std::string_view packedSuffix = "\ngzip";
        key += packedSuffix;
        if (const auto packed = m_cache.find(key, user.dataRevision)) {
            sendBody(response, 200, packed, true);
            return true;
        }
        key.resize(key.size() - packedSuffix.size());
    }
    const auto body = m_cache.find(key, user.dataRevision);
    // A plain body that the request would take compressed is compressed by the handler.
    if (!body || (packs && body->size() >= GzipCoding::minimumBytes))
        return false;
    sendBody(response, 200, body, false);
    return true;
}

void RouteTable::post(const std::string& pattern, UserHandler handler)
{
    // keyed() goes inside withUser() because the idempotent reply is asked for with the user, who
    // must be known by then. A replayed reply therefore passes the same token check as a first
    // one.
    add("POST", pattern, true, true, withUser(keyed(std::move(handler))));
}

void RouteTable::put(const std::string& pattern, UserHandler handler)
{
    add("PUT", pattern, true, true, withUser(keyed(std::move(handler))));
}

void RouteTable::remove(const std::string& pattern, UserHandler handler)
{
    add("DELETE", pattern, true, true, withUser(keyed(std::move(handler))));
}

RouteTable::UserHandler RouteTable::keyed(UserHandler handler)
{
    return [this, handler = std::move(handler)](const HttpRequest& request, const User& user) {
        // Each value of a repeated header is collected, so IdempotentWrites sees them all. The
        // method and path, such as "POST /api/projects", and the body go along with the keys. The
        // inner lambda refers to this call's request and user, so it must not outlive the call.
        std::vector<std::string> keys;
        const std::size_t keyCount = request.get_header_value_count(IdempotentWrites::header);
        for (std::size_t i = 0; i < keyCount; ++i)
            keys.push_back(request.get_header_value(IdempotentWrites::header, i));
        return m_idempotentWrites.reply(user, request.method + ' ' + request.path, request.body, keys,
                                        [&] { return handler(request, user); });
    };
}

void RouteTable::publicGet(const std::string& pattern, PublicHandler handler)
{
    add("GET", pattern, false, false, withoutUser(std::move(handler)));
}

void RouteTable::publicPost(const std::string& pattern, PublicHandler handler)
{
    add("POST", pattern, false, true, withoutUser(std::move(handler)));
}

void RouteTable::eventStream(const std::string& pattern)
{
    // On success nothing is written: the user left in eventStreamUser is the result. A refused
    // token throws before the assignment and gives the usual 401 envelope.
    add("GET", pattern, true, false, [this](const HttpRequest& request, HttpResponse& response) {
        answer(response, [&] { response.eventStreamUser = authenticate(request); });
    });
}

RouteTable::Handler RouteTable::withoutUser(PublicHandler handler)
{
    return [handler = std::move(handler)](const HttpRequest& request, HttpResponse& response) {
        answer(response, [&] {
            Reply reply = handler(request);
            writeReply(request, response, std::move(reply));
        });
    };
}

RouteTable::Handler RouteTable::withUser(UserHandler handler)
{
    return [this, handler = std::move(handler)](const HttpRequest& request, HttpResponse& response) {
        answer(response, [&] {
            writeReply(request, response, replyForUser(request, handler));
        });
    };
}

Reply RouteTable::replyForUser(const HttpRequest& request, const UserHandler& handler)
{
    const std::string_view token = bearerToken(request);
    // The handler may run ahead of the token check only if the store can check within its
    // transactions and the token is already known, since the handler needs a user to start with.
    if (m_accounts.checksTokensInTransactions() && AccessToken::isWellFormed(token)) {
        const std::string tokenHash = AccessToken::digest(token);
        if (const auto known = m_knownTokens.find(tokenHash)) {
            // No reply means the token was refused and forgotten, so authenticate() below starts
            // afresh, and the handler may run a second time with the user it returns.
            if (auto reply = replyWithDeferredCheck(request, handler, tokenHash, known->grant.user))
                return std::move(*reply);
        }
    }
    return handler(request, authenticate(request));
}

std::optional<Reply> RouteTable::replyWithDeferredCheck(const HttpRequest& request, const UserHandler& handler,
                                                        const std::string& tokenHash, const User& user)
{
    const std::string since = issuedSince();
    std::optional<Reply> reply;
    std::exception_ptr failure;
    bool confirmed = false;
    {
        // The inner block ends the life of this check before the separate query further down.
        DeferredTokenCheck check(tokenHash, user.id, since);
        try {
            reply = handler(request, user);
        } catch (const DeferredTokenCheck::Refused&) {
            m_knownTokens.forget(tokenHash);
            return std::nullopt;
        } catch (...) {
            // The failure is held back, because even a 404 is an answer that may leave only once
            // the token is confirmed.
            failure = std::current_exception();
        }
        confirmed = check.isConfirmed();
    }
    // No transaction of the request checked the token (it stopped before the database, or
    // read outside a transaction): check it now, before anything of the answer leaves.
    if (!confirmed) {
        const auto current = m_accounts.userByAccessToken(tokenHash, since);
        // A token that now has no user, or a different one, voids the outcome: the reply or held
        // failure is dropped and the caller authenticates from the start.
        if (!current || current->id != user.id) {
            m_knownTokens.forget(tokenHash);
            return std::nullopt;
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return reply;
}

std::string_view RouteTable::bearerToken(const HttpRequest& request)
{
    static const std::string scheme = "Bearer ";
    const std::string& header = request.get_header_value("Authorization");
    // The scheme is compared without regard to case, so "bearer abc" gives "abc", while "Bearer "
    // with nothing after it gives an empty view. The casts matter: tolower() is undefined for
    // negative char values.
    const bool bearer = header.size() > scheme.size()
        && std::equal(scheme.begin(), scheme.end(), header.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
    return bearer ? std::string_view(header).substr(scheme.size()) : std::string_view();
}

std::string RouteTable::issuedSince() const
{
    // With a lifetime of 30 days and a clock at 2025-03-31T10:00:00.000Z, the limit is
    // 2025-03-01T10:00:00.000Z. It is compared as text, which works because timestamps sort like
    // their instants; no text sorts before the empty one, so without a lifetime no token is too
    // old.
    return m_tokenLifetime.count() > 0 ? ServerClock::timestamp(m_clock.now() - m_tokenLifetime) : std::string();
}

User RouteTable::authenticate(const HttpRequest& request)
{
    const std::string_view token = bearerToken(request);
    if (AccessToken::isWellFormed(token)) {
        const std::string tokenHash = AccessToken::digest(token);
        const std::string since = issuedSince();
        // As in cachedGet(), the mark has to be read before the grant that is kept with it.
        const auto mark = m_accounts.commitMark();
        if (const auto known = vouchedCheck(tokenHash, mark, since))
            return known->grant.user;
        if (auto grant = m_accounts.grantOfToken(tokenHash, since)) {
            rememberGrant(tokenHash, *grant, mark);
            return std::move(grant->user);
        }
        m_knownTokens.forget(tokenHash);
    }
    // A malformed token gets here without being hashed or looked up, and receives the same 401 as
    // one the store does not accept.
    throw unauthorized();
}

std::shared_ptr<const KnownTokens::Check> RouteTable::vouchedCheck(const std::string& tokenHash,
                                                                   const std::optional<CommitMark>& now,
                                                                   const std::string& issuedSince) const
{
    if (!now)
        return nullptr;
    auto known = m_knownTokens.find(tokenHash);
    // A check kept without a mark never equals `now`, which is set at this point. A token issued
    // exactly at the limit still passes.
    if (!known || known->mark != now || known->grant.issuedAt < issuedSince)
        return nullptr;
    return known;
}

void RouteTable::rememberGrant(const std::string& tokenHash, const AccountStore::TokenGrant& grant,
                               const std::optional<CommitMark>& mark)
{
    // Without a mark, a kept grant is only of use to a store that checks tokens in its
    // transactions.
    if (mark || m_accounts.checksTokensInTransactions())
        m_knownTokens.remember(tokenHash, KnownTokens::Check{grant, mark});
}

ApiError RouteTable::unauthorized()
{
    return ApiError::unauthorized("Authentification requise : jeton d'accès absent ou invalide.");
}

std::optional<User> RouteTable::currentUserOfToken(const std::string& tokenHash)
{
    // Does not consult m_knownTokens, so a revocation is noticed even if forgetToken() was not
    // called on this instance.
    return m_accounts.userByAccessToken(tokenHash, issuedSince());
}

std::int64_t RouteTable::pathId(const HttpRequest& request, const std::string& notFoundMessage)
{
    const std::string text = request.matches.size() > 1 ? request.matches[1].str() : std::string();
    std::int64_t id = 0;
    // The whole text must be consumed: "42" gives 42, while "42x" stops early, "0" is not positive
    // and "99999999999999999999" overflows, so these three end in the 404.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id <= 0
        || text.front() == '+' || text.front() == '-')
        throw ApiError::notFound(notFoundMessage);
    return id;
}

std::string RouteTable::envelope(int status, const std::string& message, nlohmann::ordered_json data)
{
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["status"] = status;
    envelope["message"] = message;
    envelope["data"] = std::move(data);
    // Written without indentation and with accents as they are. The replace handler puts U+FFFD in
    // place of invalid UTF-8, where the default one would throw while the reply is being built.
    return envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string RouteTable::envelope(Reply reply)
{
    if (reply.dataText.empty())
        return envelope(reply.status, reply.message, std::move(reply.data));
    // The members in the order envelope() above writes them, around the text in its own buffer.
    std::string head = "{\"status\":" + std::to_string(reply.status) + ",\"message\":";
    JsonWriter::appendString(head, reply.message);
    head += ",\"data\":";
    // The payload is inserted as it is, without being parsed, so dataText has to be one complete
    // JSON value.
    std::string text = std::move(reply.dataText);
    text.insert(0, head);
    text += '}';
    return text;
}

void RouteTable::writeEnvelope(HttpResponse& response, int status, const std::string& message,
                               nlohmann::ordered_json data)
{
    sendBody(response, status, envelope(status, message, std::move(data)), false);
}

void RouteTable::writeReply(const HttpRequest& request, HttpResponse& response, Reply reply)
{
    if (reply.replayed)
        response.set_header("Idempotent-Replayed", "true");
    // Moving the reply leaves its status, a plain int, intact, so it can still be read below; the
    // message and data cannot be relied on any more.
    std::string body = envelope(std::move(reply));
    if (body.size() >= GzipCoding::minimumBytes && GzipCoding::isAcceptedBy(request.get_header_value("Accept-Encoding")))
        sendBody(response, reply.status, GzipCoding::compress(body), true);
    else
        sendBody(response, reply.status, std::move(body), false);
}

void RouteTable::sendBody(HttpResponse& response, int status, std::string body, bool packed)
{
    response.status = status;
    response.headers.reserve(response.headers.size() + 2);
    if (packed)
        response.set_header("Content-Encoding", "gzip");
    // Caches between the server and its clients keep the two forms apart.
    response.set_header("Vary", "Accept-Encoding");
    response.set_content(std::move(body), GzipCoding::contentType);
}

void RouteTable::sendBody(HttpResponse& response, int status, std::shared_ptr<const std::string> kept, bool packed)
{
    // The response's own content stays empty and the text travels by shared pointer. That avoids
    // copying a long body and keeps it alive even if the cache lets go of it before it is sent.
    sendBody(response, status, std::string(), packed);
    response.keptBody = std::move(kept);
}

void RouteTable::answer(HttpResponse& response, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const ApiError& error) {
        writeEnvelope(response, error.status(), error.what(), error.data());
        if (error.retryAfter())
            response.set_header("Retry-After", std::to_string(error.retryAfter()->count()));
    } catch (const CommitOutcomeUnknown&) {
        // Not "try again": without an idempotency key, the change could be made twice.
        writeEnvelope(response, 503,
                      "La liaison avec la base de données a été perdue pendant l'enregistrement : la modification "
                      "a peut-être été enregistrée. Rechargez les données avant de la refaire.",
                      nullptr);
    } catch (const DatabaseError& error) {
        // Only a transient failure invites the client to try again, after one second. Other
        // database errors give a plain 500.
        if (error.isTransient()) {
            writeEnvelope(response, 503, "Le serveur est momentanément occupé, veuillez réessayer.", nullptr);
            response.set_header("Retry-After", "1");
        } else {
            writeEnvelope(response, 500, "Erreur interne du serveur.", nullptr);
        }
    } catch (const std::exception&) {
        // The client gets a fixed text; what the exception says is not passed on.
        writeEnvelope(response, 500, "Erreur interne du serveur.", nullptr);
    }
}

} // namespace plenora::server
