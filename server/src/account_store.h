#pragma once

#include "commit_mark.h"
#include "store_records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace plenora::server {

// The accounts and their access tokens (kept as digests).
class AccountStore {
public:
    virtual ~AccountStore() = default;

    // What a token that opens an account opens: its user, with the data revision, and when
    // it was issued (a timestamp as ServerClock writes it).
    struct TokenGrant {
        User user;
        std::string issuedAt;
    };

    // Nothing when the e-mail is already registered.
    virtual std::optional<User> createUser(const NewUser& user) = 0;
    virtual std::optional<UserCredentials> credentialsByEmail(const std::string& email) = 0;
    virtual void addAccessToken(std::int64_t userId, const std::string& tokenHash) = 0;
    // The token's grant, unless the token was issued before issuedSince (a timestamp as
    // ServerClock writes it; the empty text accepts every token).
    virtual std::optional<TokenGrant> grantOfToken(const std::string& tokenHash, const std::string& issuedSince) = 0;
    // The same, only when the store can answer without waiting (its database is in this
    // process and a connection is free): nothing otherwise, the caller then asks
    // grantOfToken from a thread that may wait.
    struct TokenLookup {
        std::optional<TokenGrant> grant;
    };
    virtual std::optional<TokenLookup> grantOfTokenAtOnce(const std::string& tokenHash,
                                                          const std::string& issuedSince) = 0;
    // The grant's user.
    std::optional<User> userByAccessToken(const std::string& tokenHash, const std::string& issuedSince)
    {
        auto grant = grantOfToken(tokenHash, issuedSince);
        return grant ? std::optional<User>(std::move(grant->user)) : std::nullopt;
    }
    virtual void revokeAccessToken(const std::string& tokenHash) = 0;
    // Whether the request's transactions can check its token themselves (DeferredTokenCheck),
    // which saves the database a wait where it is in another process.
    virtual bool checksTokensInTransactions() const = 0;
    // What has been committed to the database so far, by any process, read without waiting
    // (CommitMark): while it stays the same, a token's grant read before stays true, save
    // for the token's age. Nothing where the store cannot tell so.
    virtual std::optional<CommitMark> commitMark() const = 0;
};

} // namespace plenora::server
