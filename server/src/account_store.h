#pragma once

#include "store_records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace plenora::server {

// The accounts and their access tokens (kept as digests).
class AccountStore {
public:
    virtual ~AccountStore() = default;

    // Nothing when the e-mail is already registered.
    virtual std::optional<User> createUser(const NewUser& user) = 0;
    virtual std::optional<UserCredentials> credentialsByEmail(const std::string& email) = 0;
    virtual void addAccessToken(std::int64_t userId, const std::string& tokenHash) = 0;
    // The token's user, unless the token was issued before issuedSince (a timestamp as
    // ServerClock writes it; the empty text accepts every token).
    virtual std::optional<User> userByAccessToken(const std::string& tokenHash, const std::string& issuedSince) = 0;
    // The same, only when the store can answer without waiting (its database is in this
    // process and a connection is free): nothing otherwise, the caller then asks
    // userByAccessToken from a thread that may wait.
    struct TokenLookup {
        std::optional<User> user;
    };
    virtual std::optional<TokenLookup> userByAccessTokenAtOnce(const std::string& tokenHash,
                                                               const std::string& issuedSince) = 0;
    virtual void revokeAccessToken(const std::string& tokenHash) = 0;
    // Whether the request's transactions can check its token themselves (DeferredTokenCheck),
    // which saves the database a wait where it is in another process.
    virtual bool checksTokensInTransactions() const = 0;
};

} // namespace plenora::server
