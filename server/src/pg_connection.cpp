#include "pg_connection.h"

#include "commit_outcome_unknown.h"
#include "pg_error.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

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

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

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
    startPipeline();
}

PgConnection::~PgConnection()
{
    PQfinish(m_connection);
}

void PgConnection::startPipeline()
{
    // libpq prints the server's notices and warnings on standard error; the server writes
    // nothing there but its start-up failures, and what matters reaches it as errors.
    PQsetNoticeProcessor(m_connection, [](void*, const char*) {}, nullptr);
    if (!PQenterPipelineMode(m_connection))
        throw errorOf(m_connection, nullptr);
}

void PgConnection::throwIfSendFailed(int sent)
{
    if (!sent)
        throw errorOf(m_connection, nullptr);
}

void PgConnection::send(const char* sql)
{
    throwIfSendFailed(PQsendQueryParams(m_connection, sql, 0, nullptr, nullptr, nullptr, nullptr, 0));
    m_sent.push_back({});
}

void PgConnection::sendPrepared(const std::string& name, int count, const char* const* values, const int* lengths,
                                const int* formats)
{
    if (m_committedEarly)
        throw std::logic_error("a statement sent after its transaction committed");
    throwIfSendFailed(PQsendQueryPrepared(m_connection, name.c_str(), count, values, lengths, formats, 0));
    m_sent.push_back({});
}

void PgConnection::flush()
{
    throwIfSendFailed(PQflush(m_connection) == 0);
}

void PgConnection::forgetFailuresSoFar()
{
    for (auto& sent : m_sent)
        sent.failureReported = false;
}

void PgConnection::commitWithNextWait()
{
    if (!m_commitHeld)
        m_commitWithNextWait = true;
}

bool PgConnection::takeEarlyCommit()
{
    m_commitWithNextWait = false;
    return std::exchange(m_committedEarly, false);
}

void PgConnection::notifyAfterCommit(const char* channel, std::string payload)
{
    Notice notice{channel, std::move(payload)};
    if (std::find(m_notices.begin(), m_notices.end(), notice) == m_notices.end())
        m_notices.push_back(std::move(notice));
}

void PgConnection::sendCommit()
{
    send("COMMIT");
    m_sent.back().isCommit = true;
    // Each notice goes in a transaction of its own behind the COMMIT, aborted with the
    // rest of the pipeline if the COMMIT fails. Its own failure does not undo the write.
    for (const Notice& notice : std::exchange(m_notices, {})) {
        const char* const values[] = {notice.channel, notice.payload.c_str()};
        throwIfSendFailed(
            PQsendQueryParams(m_connection, "SELECT pg_notify($1, $2)", 2, nullptr, values, nullptr, nullptr, 0));
        m_sent.push_back({{}, false});
    }
}

PGresult* PgConnection::waitForLast()
{
    if (m_sent.empty())
        return nullptr;
    // The result asked for: that of the last statement before any COMMIT sent here.
    const std::size_t wanted = m_sent.size() - 1;
    const bool committing = std::exchange(m_commitWithNextWait, false);
    if (committing)
        sendCommit();
    const std::vector<Sent> sent = std::move(m_sent);
    m_sent.clear();
    const std::size_t commitIndex = static_cast<std::size_t>(
        std::find_if(sent.begin(), sent.end(), [](const Sent& command) { return command.isCommit; }) - sent.begin());
    std::optional<PgError> failure;
    bool committed = false;
    // The server refused a statement before the COMMIT, which then never ran.
    bool refusedBeforeCommit = false;
    // The connection is gone: when a COMMIT was on its way and the server refused nothing
    // before it, whether it took effect is not known.
    const auto throwLost = [&] {
        m_prepared.clear();
        if (commitIndex < sent.size() && !committed && !refusedBeforeCommit)
            throw CommitOutcomeUnknown(std::string("connection lost while committing: ")
                                       + PQerrorMessage(m_connection));
        throw failure ? *failure : errorOf(m_connection, nullptr);
    };
    if (!PQpipelineSync(m_connection))
        throwLost();
    // Each command's results end with a null; the pipeline's with PGRES_PIPELINE_SYNC.
    // After a failure the commands up to the sync are aborted: their results say so.
    Result last;
    for (std::size_t command = 0; command < sent.size(); ++command) {
        while (PGresult* raw = PQgetResult(m_connection)) {
            Result result(raw);
            const auto status = PQresultStatus(raw);
            const bool failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
            if (failed && !sent[command].preparing.empty())
                m_prepared.erase(sent[command].preparing);
            if (status == PGRES_FATAL_ERROR) {
                // libpq's own report of a lost connection carries no SQLSTATE.
                if (command < commitIndex && PQresultErrorField(raw, PG_DIAG_SQLSTATE))
                    refusedBeforeCommit = true;
                if (!failure && sent[command].failureReported)
                    failure = errorOf(m_connection, raw);
            }
            if (sent[command].isCommit && status == PGRES_COMMAND_OK)
                committed = true;
            if (command == wanted)
                last = std::move(result);
        }
        if (PQstatus(m_connection) != CONNECTION_OK) {
            // Lost behind a COMMIT that came back: the write holds; the connection is
            // opened again at its next lease.
            if (committed && !failure)
                break;
            throwLost();
        }
    }
    if (PQstatus(m_connection) == CONNECTION_OK) {
        const Result sync(PQgetResult(m_connection));
        if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) {
            if (!committed || failure)
                throw failure ? *failure : errorOf(m_connection, sync.get());
        }
    }
    if (failure)
        throw *failure;
    ++m_successfulWaits;
    m_committedEarly = committing;
    const char* changed = last ? PQcmdTuples(last.get()) : "";
    std::int64_t count = 0;
    std::from_chars(changed, changed + std::char_traits<char>::length(changed), count);
    m_changes = count;
    return last.release();
}

void PgConnection::wait()
{
    PQclear(waitForLast());
}

void PgConnection::execute(std::string_view sql)
{
    // Several statements in one text go by the simple protocol, outside the pipeline.
    wait();
    if (!PQexitPipelineMode(m_connection))
        throw errorOf(m_connection, nullptr);
    const Result result(PQexec(m_connection, std::string(sql).c_str()));
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    std::optional<PgError> failure;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        failure = errorOf(m_connection, result.get());
    if (!PQenterPipelineMode(m_connection) && !failure)
        failure = errorOf(m_connection, nullptr);
    if (failure)
        throw *failure;
}

PgStatement PgConnection::statement(std::string_view sql)
{
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        std::string name = "s" + std::to_string(++m_nextName);
        throwIfSendFailed(
            PQsendPrepare(m_connection, name.c_str(), withNumberedParameters(sql).c_str(), 0, nullptr));
        m_sent.push_back({std::string(sql), true});
        found = m_prepared.emplace(std::string(sql), std::move(name)).first;
    }
    return PgStatement(*this, found->second);
}

std::int64_t PgConnection::changes()
{
    wait();
    return m_changes;
}

bool PgConnection::isBroken() const
{
    return PQstatus(m_connection) != CONNECTION_OK;
}

void PgConnection::reconnect()
{
    // The server forgot the prepared statements with the session, and nothing sent before
    // will be answered.
    m_prepared.clear();
    m_sent.clear();
    PQreset(m_connection);
    if (PQstatus(m_connection) != CONNECTION_OK)
        throw errorOf(m_connection, nullptr);
    startPipeline();
}

PgTransaction::PgTransaction(PgConnection& connection, const char* begin) : m_connection(connection)
{
    m_connection.send(begin);
}

PgTransaction::~PgTransaction()
{
    if (!m_open)
        return;
    // Committed early but given up afterwards: the ROLLBACK below only finds nothing to undo.
    m_connection.takeEarlyCommit();
    m_connection.forgetNotices();
    try {
        // Its result is read with the connection's next wait: nothing here depends on it.
        m_connection.send("ROLLBACK");
        m_connection.forgetFailuresSoFar();
        m_connection.flush();
    } catch (const PgError&) {
        // The connection is gone, and the transaction with it.
    }
}

void PgTransaction::commit()
{
    if (m_connection.takeEarlyCommit()) {
        m_open = false;
        return;
    }
    m_connection.sendCommit();
    m_connection.wait();
    m_open = false;
}

} // namespace plenora::server
