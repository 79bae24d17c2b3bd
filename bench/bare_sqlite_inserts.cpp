// The yardstick of bench/server_http_load.sh's writes: task rows inserted one transaction at a
// time, for as long as asked, into a copy of a seeded plenora-server database, with the
// server's SQLite settings (WAL, synchronous NORMAL, foreign keys) and the schema's triggers,
// by as many threads as asked taking turns as the server's writers do. Prints "inserts/s N".
//
//   bare_sqlite_inserts DATABASE SECONDS [THREADS]
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Ends the whole process with status 1 when a statement fails, so callers go on without checking a
// result.
void run(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "bare_sqlite_inserts: " << (error ? error : "?") << "\n";
        std::exit(1);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::cerr << "usage: bare_sqlite_inserts DATABASE SECONDS [THREADS]\n";
        return 2;
    }
    const std::string path = argv[1];
    const auto duration = std::chrono::seconds(std::stoi(argv[2]));
    const int threads = argc > 3 ? std::stoi(argv[3]) : 1;
    std::mutex writerTurn;
    std::atomic<long> inserted{0};
    // One deadline for all threads, fixed before they start.
    const auto end = std::chrono::steady_clock::now() + duration;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // Each thread has a connection and statements of its own. The captured references stay
        // valid because main joins the threads before returning.
        writers.emplace_back([&] {
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
                std::exit(1);
            sqlite3_busy_timeout(db, 5000);
            // Foreign keys and the synchronous level belong to the connection, so every thread
            // sets them. WAL mode is stored in the database file.
            run(db, "PRAGMA foreign_keys = ON");
            run(db, "PRAGMA synchronous = NORMAL");
            run(db, "PRAGMA journal_mode = WAL");
            sqlite3_stmt* parent = nullptr;
            // Takes the four ids from existing, joined rows, so that the inserted tasks satisfy
            // their foreign keys. The column order matches parameters ?1 to ?4 below.
            sqlite3_prepare_v2(db, "SELECT sub_actions.id, sub_actions.action_id, actions.project_id, "
                                   "sub_actions.user_id FROM sub_actions JOIN actions ON actions.id = "
                                   "sub_actions.action_id LIMIT 1", -1, &parent, nullptr);
            if (sqlite3_step(parent) != SQLITE_ROW) {
                std::cerr << "bare_sqlite_inserts: no sub-action to add tasks to\n";
                std::exit(1);
            }
            sqlite3_int64 ids[4];
            for (int i = 0; i < 4; ++i)
                ids[i] = sqlite3_column_int64(parent, i);
            // Ends the read transaction this statement holds open, which would otherwise keep an
            // old snapshot while other threads write.
            sqlite3_finalize(parent);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO tasks (sub_action_id, action_id, project_id, user_id, name, color, "
                                   "due_date, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, 'Tâche', '#3b82f6', "
                                   "'2025-07-01', '2025-06-15T08:00:00Z', '2025-06-15T08:00:00Z')",
                               -1, &insert, nullptr);
            // Columns count from 0 and parameters from 1. Bindings survive sqlite3_reset, so
            // binding once serves the whole loop.
            for (int i = 0; i < 4; ++i)
                sqlite3_bind_int64(insert, i + 1, ids[i]);
            // The deadline is tested before waiting for a turn, so a thread already waiting still
            // completes one insert after it.
            while (std::chrono::steady_clock::now() < end) {
                // Held through the COMMIT, so that threads queue here and not on SQLite's own
                // lock.
                const std::lock_guard turn(writerTurn);
                run(db, "BEGIN IMMEDIATE");
                sqlite3_step(insert);
                sqlite3_reset(insert);
                run(db, "COMMIT");
                ++inserted;
            }
            sqlite3_finalize(insert);
            sqlite3_close(db);
        });
    }
    for (auto& writer : writers)
        writer.join();
    // 50,000 inserts in 10 seconds print as 5000.
    std::printf("inserts/s %.0f\n", static_cast<double>(inserted) / static_cast<double>(duration.count()));
    return 0;
}
