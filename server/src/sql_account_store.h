/*
 * Keeps accounts and access tokens in SQL for whichever engine Pool stands for. Changes run as a
 * lambda given to Pool::write, while lookups borrow a connection and run one statement on it. Both
 * token lookups end in grantOf, which finds the token and its user in a single SELECT. Queries
 * list userColumns first and any extra column after them, so the reading indexes follow from that
 * list's size.
 */
#pragma once

#include "account_store.h"
#include "record_columns.h"
#include "server_clock.h"
#include "sql_column_list.h"

namespace plenora::server {

// The accounts and their tokens in the database of Pool.
template <typename Pool>
class SqlAccountStore : public AccountStore {
public:
    SqlAccountStore(Pool& pool, const ServerClock& clock) : m_pool(pool), m_clock(clock) {}

    std::optional<User> createUser(const NewUser& user) override
    {
        return m_pool.write([&](auto& db) -> std::optional<User> {
            constexpr int idColumn = 0;
            // The database itself decides whether the email is taken: on a conflict the insert
            // returns no row, step() gives false and the caller gets none. Checking first with a
            // SELECT would let two simultaneous sign-ups both pass the check.
            auto insert = db.statement("INSERT INTO users (name, email, password_hash, created_at) "
                                       "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (email) DO NOTHING RETURNING id");
            insert.bind(1, user.name).bind(2, user.email).bind(3, user.passwordHash).bind(4, m_clock.timestamp());
            if (!insert.step())
                return std::nullopt;
            // Only the id is read back; the name and email are those just inserted.
            return User{insert.integer(idColumn), user.name, user.email};
        });
    }

    std::optional<UserCredentials> credentialsByEmail(const std::string& email) override
    {
        // The hash follows the user's columns.
        static const std::string query = "SELECT " + sqlColumnList("users", userColumns)
            + ", users.password_hash FROM users WHERE users.email = ?1";
        // Indexes start at 0, so with three user columns the hash would be column 3.
        constexpr int passwordHashColumn = static_cast<int>(userColumns.size());
        auto db = m_pool.acquire();
        auto row = db->statement(query);
        row.bind(1, email);
        if (!row.step())
            return std::nullopt;
        return UserCredentials{readRecord(row, userColumns), row.text(passwordHashColumn)};
    }

    void addAccessToken(std::int64_t userId, const std::string& tokenHash) override
    {
        m_pool.write([&](auto& db) {
            // The hash is bound as a blob here, in grantOf and in revokeAccessToken alike. SQLite
            // never finds a text equal to a blob, so the three must stay the same.
            db.statement("INSERT INTO access_tokens (token_hash, user_id, created_at) VALUES (?1, ?2, ?3)")
                .bindBlob(1, tokenHash)
                .bind(2, userId)
                .bind(3, m_clock.timestamp())
                .run();
        });
    }

    std::optional<TokenGrant> grantOfToken(const std::string& tokenHash, const std::string& issuedSince) override
    {
        auto db = m_pool.acquire();
        return grantOf(*db, tokenHash, issuedSince);
    }

    // An empty outer result means "not answered here", which differs from a TokenLookup holding no
    // grant: that one says the token was looked up and not found.
    std::optional<TokenLookup> grantOfTokenAtOnce(const std::string& tokenHash,
                                                  const std::string& issuedSince) override
    {
        if constexpr (Pool::readsInProcess) {
            auto db = m_pool.tryAcquire();
            if (!db)
                return std::nullopt;
            return TokenLookup{grantOf(**db, tokenHash, issuedSince)};
        } else {
            return std::nullopt;
        }
    }

    // A hash that matches no row deletes nothing and is not reported.
    void revokeAccessToken(const std::string& tokenHash) override
    {
        m_pool.write([&](auto& db) {
            db.statement("DELETE FROM access_tokens WHERE token_hash = ?1").bindBlob(1, tokenHash).run();
        });
    }

    bool checksTokensInTransactions() const override { return Pool::checksTokensInTransactions; }

    std::optional<CommitMark> commitMark() const override { return m_pool.commitMark(); }

private:
    std::optional<TokenGrant> grantOf(typename Pool::Connection& db, const std::string& tokenHash,
                                      const std::string& issuedSince)
    {
        // The revision and the token's date follow the user's columns.
        static const std::string query = "SELECT " + sqlColumnList("users", userColumns) + ", "
            + Pool::userDataRevision
            + ", access_tokens.created_at FROM access_tokens JOIN users ON users.id = access_tokens.user_id"
              " WHERE access_tokens.token_hash = ?1 AND access_tokens.created_at >= ?2";
        constexpr int revisionColumn = static_cast<int>(userColumns.size());
        constexpr int issuedAtColumn = revisionColumn + 1;
        auto row = db.statement(query);
        row.bindBlob(1, tokenHash);
        // Compared with the created_at that addAccessToken took from the clock, so it must have
        // the same form; a token issued exactly then still counts.
        row.bind(2, issuedSince);
        if (!row.step())
            return std::nullopt;
        TokenGrant grant{readRecord(row, userColumns), row.text(issuedAtColumn)};
        // Set separately, since readRecord fills only the members described by userColumns.
        grant.user.dataRevision = row.integer(revisionColumn);
        return grant;
    }

    Pool& m_pool;
    const ServerClock& m_clock;
};

} // namespace plenora::server
