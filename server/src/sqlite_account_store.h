/*
 * Declares the account calls over a connection pool and a clock that it only refers to, so both
 * must outlive the store. Passwords and tokens arrive already hashed and are stored as given; the
 * clock stamps new users and tokens.
 */
#pragma once

#include "account_store.h"
#include "server_clock.h"
#include "sqlite_connection_pool.h"

namespace plenora::server {

// The accounts and access tokens in the SQLite store.
class SqliteAccountStore : public AccountStore {
public:
    SqliteAccountStore(SqliteConnectionPool& pool, const ServerClock& clock) : m_pool(pool), m_clock(clock) {}

    std::optional<User> createUser(const NewUser& user) override;
    std::optional<UserCredentials> credentialsByEmail(const std::string& email) override;
    void addAccessToken(std::int64_t userId, const std::string& tokenHash) override;
    std::optional<User> userByAccessToken(const std::string& tokenHash, const std::string& issuedSince) override;
    void revokeAccessToken(const std::string& tokenHash) override;

private:
    SqliteConnectionPool& m_pool;
    const ServerClock& m_clock;
};

} // namespace plenora::server
