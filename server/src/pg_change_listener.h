#pragma once

#include "change_feed.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct pg_conn;

namespace plenora::server {

// One connection per server instance that listens (LISTEN) on the channel where committed
// writes name the user whose data they changed, whichever instance made them, and publishes
// each such user's data revision on the change feed. The revision is read after the notice
// arrives, so it is the one the user's next request sees: writes of one user from several
// instances commit in any order, and one that committed first may have counted its change
// later. Notices that arrive within a few milliseconds are read with one query.
//
// It runs on a thread of its own and opens its connection again after an outage; the users
// it published before then are read once more, so a change committed while it was away is
// published too. A change of a user it has never published before the outage comes with
// that user's next change.
class PgChangeListener {
public:
    // revisionColumn: the revision as a column of a query on `users`. Listens before it
    // returns when the database can be reached, else as soon as it can.
    PgChangeListener(ChangeFeed& changes, std::string uri, const char* revisionColumn, const char* channel);
    ~PgChangeListener();
    PgChangeListener(const PgChangeListener&) = delete;
    PgChangeListener& operator=(const PgChangeListener&) = delete;

private:
    void run();
    // Opens the connection and listens; false when the database cannot be reached.
    bool connect();
    void disconnect();
    // Waits for notices up to `wait`, adding the users they name; false when the
    // connection was lost.
    bool receive(std::vector<std::int64_t>& users, std::chrono::milliseconds wait);
    // Reads the users' revisions and publishes those that moved; false when the connection
    // was lost.
    bool publishRevisions(const std::vector<std::int64_t>& users);
    // Waits `delay` or until the listener stops; false when it stops.
    bool pause(std::chrono::milliseconds delay);

    ChangeFeed& m_changes;
    const std::string m_uri;
    const std::string m_revisionQuery;
    const std::string m_listen;
    pg_conn* m_connection = nullptr;
    // The last revision published for each user, so that a notice read late, whose change
    // an earlier query already saw, is not published twice.
    std::unordered_map<std::int64_t, std::int64_t> m_published;

    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

} // namespace plenora::server
