#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace plenora::server {

// One prepared statement, kept by its connection for reuse. Use it through
// SqliteStatement::Use, which clears the bindings and resets it when done.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    class Use {
    public:
        explicit Use(SqliteStatement& statement) : m_statement(statement) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
        Use& bind(int index, std::int64_t value);
        Use& bind(int index, std::string_view value);
        Use& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
        // Nothing binds NULL.
        Use& bind(int index, const std::optional<std::string>& value);
        Use& bindBlob(int index, std::string_view bytes);
        Use& bindNull(int index);

        // Steps once: true when a row is available.
        bool step();
        // Runs a statement that returns no rows.
        void run();

        // Columns are numbered from 0.
        std::int64_t integer(int column) const;
        bool boolean(int column) const { return integer(column) != 0; }
        std::string text(int column) const;
        std::optional<std::string> optionalText(int column) const;
        // The column's text where the statement holds it, until the next step.
        std::string_view textView(int column) const;
        bool isNull(int column) const;

    private:
        SqliteStatement& m_statement;
    };

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace plenora::server
