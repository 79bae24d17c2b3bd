#include "pg_connection.h"

#include "pg_error.h"

#include <libpq-fe.h>

#include <charconv>

namespace plenora::server {

namespace {

// "?1" becomes "$1"; question marks inside quoted text are left alone.
std::string withNumberedParameters(std::string_view sql)
{
    std::string text(sql);
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
            text[i] = '$';
        }
    }
    return text;
}

PgError errorOf(pg_conn* connection, PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    // Without a code the server was not reached: a connection failure.
    std::string code = state ? state : (PQstatus(connection) == CONNECTION_OK ? "" : "08006");
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return PgError(std::move(code), message);
}

} // namespace

PgConnection::PgConnection(const std::string& uri)
{
    // The URI's own settings come last and so win over these defaults.
    const char* const keys[] = {"application_name", "client_encoding", "connect_timeout", "dbname", nullptr};
    const char* const values[] = {"plenora-server", "UTF8", "5", uri.c_str(), nullptr};
    m_connection = PQconnectdbParams(keys, values, 1);
    if (PQstatus(m_connection) != CONNECTION_OK) {
        const PgError error = errorOf(m_connection, nullptr);
        PQfinish(m_connection);
        m_connection = nullptr;
        throw error;
    }
    keepNoticesQuiet();
}

void PgConnection::keepNoticesQuiet()
{
    // libpq prints the server's notices and warnings on standard error; the server writes
    // nothing there but its start-up failures, and what matters reaches it as errors.
    PQsetNoticeProcessor(m_connection, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection()
{
    PQfinish(m_connection);
}

PGresult* PgConnection::checked(PGresult* result)
{
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const PgError error = errorOf(m_connection, result);
        PQclear(result);
        throw error;
    }
    const char* changed = PQcmdTuples(result);
    std::int64_t count = 0;
    std::from_chars(changed, changed + std::char_traits<char>::length(changed), count);
    m_changes = count;
    return result;
}

void PgConnection::execute(std::string_view sql)
{
    PQclear(checked(PQexec(m_connection, std::string(sql).c_str())));
}

PgStatement PgConnection::statement(std::string_view sql)
{
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        std::string name = "s" + std::to_string(m_prepared.size() + 1);
        PQclear(checked(PQprepare(m_connection, name.c_str(), withNumberedParameters(sql).c_str(), 0, nullptr)));
        found = m_prepared.emplace(std::string(sql), std::move(name)).first;
    }
    return PgStatement(*this, found->second);
}

PGresult* PgConnection::runPrepared(const std::string& name, int count, const char* const* values, const int* lengths,
                                    const int* formats)
{
    return checked(PQexecPrepared(m_connection, name.c_str(), count, values, lengths, formats, 0));
}

std::int64_t PgConnection::lastInsertId()
{
    constexpr int idColumn = 0;
    auto query = statement("SELECT lastval()");
    query.step();
    return query.integer(idColumn);
}

bool PgConnection::isBroken() const
{
    return PQstatus(m_connection) != CONNECTION_OK;
}

void PgConnection::reconnect()
{
    // The server forgot the prepared statements with the session.
    m_prepared.clear();
    PQreset(m_connection);
    if (PQstatus(m_connection) != CONNECTION_OK)
        throw errorOf(m_connection, nullptr);
    keepNoticesQuiet();
}

PgTransaction::PgTransaction(PgConnection& connection, const char* begin) : m_connection(connection)
{
    m_connection.execute(begin);
}

PgTransaction::~PgTransaction()
{
    if (!m_open)
        return;
    try {
        m_connection.execute("ROLLBACK");
    } catch (const PgError&) {
        // The connection is gone, and the transaction with it.
    }
}

void PgTransaction::commit()
{
    m_connection.execute("COMMIT");
    m_open = false;
}

} // namespace plenora::server
