#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_result;

namespace plenora::server {

class PgConnection;

// One run of a statement prepared on its connection: bind the parameters, then run() it
// or step() through its rows. The same calls as SqliteStatement::Use, so that the SQL code
// of record_columns.h and sql_hierarchy.h serves both engines.
class PgStatement {
public:
    PgStatement(PgConnection& connection, const std::string& name);
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
    PgStatement& bind(int index, std::int64_t value);
    PgStatement& bind(int index, std::string_view value);
    PgStatement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    // Nothing binds NULL.
    PgStatement& bind(int index, const std::optional<std::string>& value);
    PgStatement& bindBlob(int index, std::string_view bytes);
    PgStatement& bindNull(int index);

    // The first call runs the statement and waits for its rows; each call moves to the
    // next row: true when there is one.
    bool step();
    // Sends a statement run for its effect, without waiting: its failure is reported at the
    // connection's next wait (PgConnection).
    void run();

    // Columns are numbered from 0.
    std::int64_t integer(int column) const;
    bool boolean(int column) const { return integer(column) != 0; }
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    // The column's text where the result holds it, as long as the statement lives.
    std::string_view textView(int column) const;
    bool isNull(int column) const;

private:
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };

    void setParameter(int index, std::optional<std::string> value, int format);
    void send();

    PgConnection& m_connection;
    const std::string m_name;
    std::vector<std::optional<std::string>> m_values;
    std::vector<int> m_formats;
    std::unique_ptr<pg_result, ResultDeleter> m_result;
    int m_row = -1;
};

} // namespace plenora::server
