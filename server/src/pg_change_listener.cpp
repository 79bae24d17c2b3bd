#include "pg_change_listener.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <memory>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace plenora::server {

namespace {

// How long one wait for notices lasts, so that a stop is seen that soon.
constexpr std::chrono::milliseconds noticeWait{200};
// Revisions are read at most this often: under a stream of writes, one query reads those
// of every user named meanwhile, instead of one query per commit.
constexpr std::chrono::milliseconds readInterval{20};
// How long the listener waits before trying the database again.
constexpr std::chrono::milliseconds reconnectDelay{500};
// Users whose last revision is kept; past this, the memory is cleared, and a user's next
// revision is published even if it was published already.
constexpr std::size_t rememberedUsers = 100000;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::int64_t integerOf(const char* text)
{
    std::int64_t value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

} // namespace

PgChangeListener::PgChangeListener(ChangeFeed& changes, std::string uri, const char* revisionColumn,
                                   const char* channel)
    : m_changes(changes)
    , m_uri(std::move(uri))
    , m_revisionQuery(std::string("SELECT users.id, ") + revisionColumn
                      + " FROM users WHERE users.id = ANY($1::bigint[])")
    , m_listen(std::string("LISTEN ") + channel)
{
    // Listening before the store is used, so that no change committed after is missed.
    connect();
    m_thread = std::thread([this] { run(); });
}

PgChangeListener::~PgChangeListener()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    m_thread.join();
    disconnect();
}

void PgChangeListener::run()
{
    bool wasConnected = m_connection != nullptr;
    // Users named by notices and not read yet.
    std::vector<std::int64_t> users;
    auto nextRead = std::chrono::steady_clock::now();
    while (!m_stopping) {
        if (!m_connection) {
            if (!connect()) {
                if (!pause(reconnectDelay))
                    return;
                continue;
            }
            // Back after an outage: what changed meanwhile was announced to nobody here.
            if (wasConnected) {
                for (const auto& [userId, revision] : m_published) {
                    if (std::find(users.begin(), users.end(), userId) == users.end())
                        users.push_back(userId);
                }
            }
            wasConnected = true;
        }
        const auto now = std::chrono::steady_clock::now();
        const auto wait = users.empty() ? noticeWait
                                        : std::max(std::chrono::milliseconds(0),
                                                   std::chrono::duration_cast<std::chrono::milliseconds>(nextRead - now));
        if (!receive(users, wait)) {
            disconnect();
            continue;
        }
        if (users.empty() || std::chrono::steady_clock::now() < nextRead)
            continue;
        if (!publishRevisions(users)) {
            disconnect();
            continue;
        }
        users.clear();
        nextRead = std::chrono::steady_clock::now() + readInterval;
    }
}

bool PgChangeListener::connect()
{
    // The URI's own settings come last and so win over these defaults. The connection waits
    // quietly most of the time: keepalives find a database machine gone without a word within
    // about half a minute, and data the other end leaves unacknowledged for ten seconds ends
    // the connection, so that the listener opens a new one instead of waiting for ever.
    const char* const keys[] = {"application_name", "client_encoding",     "connect_timeout",  "keepalives_idle",
                                "keepalives_interval", "keepalives_count", "tcp_user_timeout", "dbname",
                                nullptr};
    const char* const values[] = {"plenora-server listener", "UTF8", "5", "10", "5", "3", "10000", m_uri.c_str(),
                                  nullptr};
    m_connection = PQconnectdbParams(keys, values, 1);
    if (PQstatus(m_connection) == CONNECTION_OK) {
        PQsetNoticeProcessor(m_connection, [](void*, const char*) {}, nullptr);
        const Result listening(PQexec(m_connection, m_listen.c_str()));
        if (PQresultStatus(listening.get()) == PGRES_COMMAND_OK)
            return true;
    }
    disconnect();
    return false;
}

void PgChangeListener::disconnect()
{
    PQfinish(m_connection);
    m_connection = nullptr;
}

bool PgChangeListener::receive(std::vector<std::int64_t>& users, std::chrono::milliseconds wait)
{
    const int socket = PQsocket(m_connection);
    if (socket < 0)
        return false;
#ifdef _WIN32
    WSAPOLLFD waiting{static_cast<SOCKET>(socket), POLLRDNORM, 0};
    const int ready = WSAPoll(&waiting, 1, static_cast<INT>(wait.count()));
#else
    pollfd waiting{socket, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(wait.count()));
#endif
    if (ready < 0)
        return true;
    if (ready > 0 && !PQconsumeInput(m_connection))
        return false;
    while (PGnotify* notice = PQnotifies(m_connection)) {
        const std::int64_t userId = integerOf(notice->extra);
        if (userId > 0 && std::find(users.begin(), users.end(), userId) == users.end())
            users.push_back(userId);
        PQfreemem(notice);
    }
    return PQstatus(m_connection) == CONNECTION_OK;
}

bool PgChangeListener::publishRevisions(const std::vector<std::int64_t>& users)
{
    if (users.empty())
        return true;
    std::string ids = "{";
    for (const std::int64_t userId : users)
        ids.append(ids.size() > 1 ? "," : "").append(std::to_string(userId));
    ids.push_back('}');
    const char* const values[] = {ids.c_str()};
    const Result rows(PQexecParams(m_connection, m_revisionQuery.c_str(), 1, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK)
        return PQstatus(m_connection) == CONNECTION_OK;
    if (m_published.size() > rememberedUsers)
        m_published.clear();
    for (int row = 0; row < PQntuples(rows.get()); ++row) {
        const std::int64_t userId = integerOf(PQgetvalue(rows.get(), row, 0));
        const std::int64_t revision = integerOf(PQgetvalue(rows.get(), row, 1));
        const auto [published, first] = m_published.try_emplace(userId, revision);
        if (!first && published->second >= revision)
            continue;
        published->second = revision;
        m_changes.publish(userId, revision);
    }
    return true;
}

bool PgChangeListener::pause(std::chrono::milliseconds delay)
{
    std::unique_lock lock(m_mutex);
    return !m_stopped.wait_for(lock, delay, [this] { return m_stopping.load(); });
}

} // namespace plenora::server
