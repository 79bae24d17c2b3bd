#pragma once

#include "idempotency_store.h"
#include "store_records.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plenora::server {

struct Reply;

// Write requests that a client may send again safely: one sent with an Idempotency-Key
// header runs once, and the same key with the same route and body gets the first reply
// again, from any instance, for a day (IdempotencyStore).
class IdempotentWrites {
public:
    static constexpr const char* header = "Idempotency-Key";
    static constexpr std::size_t maximumKeyLength = 128;

    explicit IdempotentWrites(IdempotencyStore& store) : m_store(store) {}

    // The reply to the user's write on `route` (method and path) with `body`: write()'s,
    // or, for a key already sent with the same route and body, the reply it had then
    // (Reply::replayed). keyHeaders holds every Idempotency-Key header of the request.
    // Throws the 422 for a malformed key, for several, and for one sent with another
    // request.
    Reply reply(const User& user, std::string route, std::string_view body, const std::vector<std::string>& keyHeaders,
                const std::function<Reply()>& write);

    // 1 to 128 visible ASCII characters.
    static bool isWellFormed(std::string_view key);

private:
    IdempotencyStore& m_store;
};

} // namespace plenora::server
