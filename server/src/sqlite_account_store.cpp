/*
 * Stores users and their access tokens, and looks a user up by email or by token. Each method uses
 * one SQL statement: the lookups lease a connection and give none when no row matches, while the
 * changes go through a Writer and commit explicitly. Token hashes are bound as blobs wherever they
 * are stored or searched, since SQLite never treats a blob as equal to text.
 */
#include "sqlite_account_store.h"

#include "record_columns.h"
#include "sqlite_column_list.h"

namespace plenora::server {

std::optional<User> SqliteAccountStore::createUser(const NewUser& user)
{
    SqliteConnectionPool::Writer db(m_pool);
    db->statement("INSERT INTO users (name, email, password_hash, created_at) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT (email) DO NOTHING")
        .bind(1, user.name)
        .bind(2, user.email)
        .bind(3, user.passwordHash)
        .bind(4, m_clock.timestamp())
        .run();
    // A taken email makes the insert do nothing instead of failing, so zero changed rows means the
    // address is in use and there is nothing to commit.
    if (db->changes() == 0)
        return std::nullopt;
    const User created{db->lastInsertId(), user.name, user.email};
    db.commit();
    return created;
}

std::optional<UserCredentials> SqliteAccountStore::credentialsByEmail(const std::string& email)
{
    // The hash follows the user's columns.
    static const std::string query =
        "SELECT " + sqliteColumnList("users", userColumns) + ", users.password_hash FROM users WHERE users.email = ?1";
    // Columns count from zero, so the index just past the user's columns is the hash: with three
    // of them at 0 to 2, it would be 3.
    constexpr int passwordHashColumn = static_cast<int>(userColumns.size());
    auto db = m_pool.acquire();
    auto row = db->statement(query);
    row.bind(1, email);
    if (!row.step())
        return std::nullopt;
    return UserCredentials{readRecord(row, userColumns), row.text(passwordHashColumn)};
}

void SqliteAccountStore::addAccessToken(std::int64_t userId, const std::string& tokenHash)
{
    SqliteConnectionPool::Writer db(m_pool);
    db->statement("INSERT INTO access_tokens (token_hash, user_id, created_at) VALUES (?1, ?2, ?3)")
        .bindBlob(1, tokenHash)
        .bind(2, userId)
        .bind(3, m_clock.timestamp())
        .run();
    db.commit();
}

// The join turns a token straight into its owner. A token created exactly at issuedSince still
// counts; an older one gives none, just as an unknown one does.
std::optional<User> SqliteAccountStore::userByAccessToken(const std::string& tokenHash, const std::string& issuedSince)
{
    static const std::string query = "SELECT " + sqliteColumnList("users", userColumns)
        + " FROM access_tokens JOIN users ON users.id = access_tokens.user_id"
          " WHERE access_tokens.token_hash = ?1 AND access_tokens.created_at >= ?2";
    auto db = m_pool.acquire();
    auto row = db->statement(query);
    row.bindBlob(1, tokenHash);
    row.bind(2, issuedSince);
    if (!row.step())
        return std::nullopt;
    return readRecord(row, userColumns);
}

// Deleting a hash that is not stored changes no row and is no error.
void SqliteAccountStore::revokeAccessToken(const std::string& tokenHash)
{
    SqliteConnectionPool::Writer db(m_pool);
    db->statement("DELETE FROM access_tokens WHERE token_hash = ?1").bindBlob(1, tokenHash).run();
    db.commit();
}

} // namespace plenora::server
