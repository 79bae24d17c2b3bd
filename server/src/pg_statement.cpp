/*
 * Collects the parameters of a prepared statement, sends them through its PgConnection and reads
 * the rows of the result. Values are bound first, as text or as raw bytes; then either run() sends
 * the statement without waiting, or step() sends it, waits and moves through the rows. The column
 * readers look at the row step() last moved to, so they need a step() that returned true.
 */
#include "pg_statement.h"

#include "pg_connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <stdexcept>

namespace plenora::server {

namespace {

constexpr int textFormat = 0;
constexpr int binaryFormat = 1;

} // namespace

void PgStatement::ResultDeleter::operator()(pg_result* result) const
{
    PQclear(result);
}

PgStatement::PgStatement(PgConnection& connection, const std::string& name) : m_connection(connection), m_name(name)
{
}

void PgStatement::setParameter(int index, std::optional<std::string> value, int format)
{
    const auto position = static_cast<std::size_t>(index - 1);
    // Parameters count from 1 and may be bound in any order: binding ?3 first makes three entries,
    // and ?1 and ?2 go out as NULL unless bound later.
    if (m_values.size() <= position) {
        m_values.resize(position + 1);
        m_formats.resize(position + 1, textFormat);
    }
    m_values[position] = std::move(value);
    m_formats[position] = format;
}

PgStatement& PgStatement::bind(int index, std::int64_t value)
{
    setParameter(index, std::to_string(value), textFormat);
    return *this;
}

PgStatement& PgStatement::bind(int index, std::string_view value)
{
    setParameter(index, std::string(value), textFormat);
    return *this;
}

PgStatement& PgStatement::bind(int index, const std::optional<std::string>& value)
{
    setParameter(index, value, textFormat);
    return *this;
}

PgStatement& PgStatement::bindBlob(int index, std::string_view bytes)
{
    setParameter(index, std::string(bytes), binaryFormat);
    return *this;
}

PgStatement& PgStatement::bindNull(int index)
{
    setParameter(index, std::nullopt, textFormat);
    return *this;
}

void PgStatement::send()
{
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& value : m_values) {
        // A null pointer is how libpq takes SQL NULL; an empty string keeps a non-null pointer
        // with length 0. The pointers lead into m_values, which must not change before
        // sendPrepared() returns.
        values.push_back(value ? value->data() : nullptr);
        lengths.push_back(value ? static_cast<int>(value->size()) : 0);
    }
    m_connection.sendPrepared(m_name, static_cast<int>(values.size()), values.data(), lengths.data(),
                              m_formats.data());
}

bool PgStatement::step()
{
    // Only the first call sends and waits, so a failure of this or an earlier unread statement
    // surfaces there.
    if (!m_result) {
        send();
        m_result.reset(m_connection.waitForLast());
    }
    return ++m_row < PQntuples(m_result.get());
}

void PgStatement::run()
{
    send();
}

std::int64_t PgStatement::integer(int column) const
{
    const char* value = PQgetvalue(m_result.get(), m_row, column);
    const char* end = value + PQgetlength(m_result.get(), m_row, column);
    std::int64_t number = 0;
    // NULL reads as zero characters, so it throws here too.
    if (std::from_chars(value, end, number).ec != std::errc())
        throw std::runtime_error("not an integer column");
    return number;
}

std::string_view PgStatement::textView(int column) const
{
    // The view points into m_result and is valid only while that result is held.
    return std::string_view(PQgetvalue(m_result.get(), m_row, column),
                            static_cast<std::size_t>(PQgetlength(m_result.get(), m_row, column)));
}

bool PgStatement::isNull(int column) const
{
    return PQgetisnull(m_result.get(), m_row, column);
}

std::string PgStatement::text(int column) const
{
    return std::string(textView(column));
}

std::optional<std::string> PgStatement::optionalText(int column) const
{
    // libpq gives an empty value for NULL, so only this test tells it from an empty string.
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

} // namespace plenora::server
