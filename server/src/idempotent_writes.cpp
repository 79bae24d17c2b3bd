/*
 * Gives a repeated write its first reply instead of running it again. The key, user, route and
 * body digest go to the store with a callback that runs the write, and the store's outcome decides
 * between the fresh reply, the kept one and an error. A request without a key goes straight to the
 * write.
 */
#include "idempotent_writes.h"

#include "api_error.h"
#include "route_table.h"

#include <sodium.h>

#include <algorithm>
#include <optional>

namespace plenora::server {

namespace {

const char* const malformedKey = "L'en-tête Idempotency-Key doit contenir de 1 à 128 caractères ASCII visibles.";
const char* const reusedKey
    = "Cette clé d'idempotence a déjà servi pour une autre requête : utilisez-en une nouvelle.";

ApiError keyError(const char* message)
{
    return ApiError(422, message, {{"errors", {{IdempotentWrites::header, {message}}}}});
}

std::string digestOf(std::string_view body)
{
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(body.data()), body.size());
    // The raw 32 bytes, not hexadecimal text; the explicit length matters because the hash may
    // contain zero bytes.
    return std::string(reinterpret_cast<const char*>(hash), sizeof hash);
}

// A kept envelope as the reply it was.
Reply replyOf(const StoredReply& stored)
{
    const auto envelope = nlohmann::ordered_json::parse(stored.body);
    return Reply{stored.status, envelope.at("message").get<std::string>(), envelope.at("data")};
}

} // namespace

bool IdempotentWrites::isWellFormed(std::string_view key)
{
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    return !key.empty() && key.size() <= maximumKeyLength
        && std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

Reply IdempotentWrites::reply(const User& user, std::string route, std::string_view body,
                              const std::vector<std::string>& keyHeaders, const std::function<Reply()>& write)
{
    if (keyHeaders.empty())
        return write();
    if (keyHeaders.size() > 1 || !isWellFormed(keyHeaders.front()))
        throw keyError(malformedKey);
    const IdempotentRequest request{user.id, keyHeaders.front(), std::move(route), digestOf(body)};
    std::optional<Reply> ran;
    const auto result = m_store.runOnce(request, [&] {
        // Set only if the store calls back, which the Ran case below relies on.
        ran = write();
        return StoredReply{ran->status, RouteTable::envelope(*ran)};
    });
    switch (result.outcome) {
    case IdempotencyStore::Outcome::Ran:
        return std::move(*ran);
    case IdempotencyStore::Outcome::Replayed: {
        Reply replayed = replyOf(result.reply);
        replayed.replayed = true;
        return replayed;
    }
    case IdempotencyStore::Outcome::KeyReused:
        break;
    }
    throw keyError(reusedKey);
}

} // namespace plenora::server
