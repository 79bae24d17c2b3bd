#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace plenora::server {

// A write sent with an idempotency key, and what identifies the request it was first sent
// with: the route (method and path) and the digest of the body.
struct IdempotentRequest {
    std::int64_t userId = 0;
    std::string key;
    std::string route;
    std::string bodyDigest;
};

// A reply as it was sent: its status and its envelope.
struct StoredReply {
    int status = 0;
    std::string body;
};

// The replies kept under the users' idempotency keys, shared by every instance on the
// database.
class IdempotencyStore {
public:
    enum class Outcome {
        // The write ran now; its reply is kept with it.
        Ran,
        // The key came with the same request before: the reply given is the one kept.
        Replayed,
        // The key came with another route or body before: nothing ran.
        KeyReused,
    };
    struct Result {
        Outcome outcome;
        StoredReply reply;
    };

    // How long a key and its reply are kept.
    static constexpr std::chrono::hours lifetime{24};

    virtual ~IdempotencyStore() = default;

    // Runs write() and keeps its reply under the request's key in the same transaction as
    // what write() stores (the store calls it makes join that transaction), unless the user
    // sent the key within the lifetime: then nothing runs. A write() that throws keeps
    // nothing, and the exception reaches the caller.
    virtual Result runOnce(const IdempotentRequest& request, const std::function<StoredReply()>& write) = 0;
};

} // namespace plenora::server
