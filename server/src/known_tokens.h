#pragma once

#include "account_store.h"
#include "commit_mark.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace plenora::server {

// Access tokens that this instance has seen open an account, by digest, with what the
// database said of each then. Where the store marks its commits (AccountStore::commitMark),
// a check read at the mark the store still shows is as true as when it was read: nothing
// was committed since, by any process, so the token still opens the account and its user's
// data revision is the same. Elsewhere a check is only a hint: a request that brings a known
// token may leave the check of its token to its own transactions (DeferredTokenCheck), and
// the database still checks the token for every request. Bounded: once full, it starts again
// from empty.
class KnownTokens {
public:
    struct Check {
        AccountStore::TokenGrant grant;
        // The store's mark read before the check; nothing where the store has none, and then
        // the grant's revision is left out, since it is old by the next request.
        std::optional<CommitMark> mark;
    };

    explicit KnownTokens(std::size_t capacity = 16384) : m_capacity(capacity) {}

    std::shared_ptr<const Check> find(const std::string& tokenHash) const;
    void remember(const std::string& tokenHash, Check check);
    void forget(const std::string& tokenHash);

private:
    const std::size_t m_capacity;
    mutable std::shared_mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const Check>> m_checks;
};

} // namespace plenora::server
