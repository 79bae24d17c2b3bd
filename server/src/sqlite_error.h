#pragma once

#include <stdexcept>
#include <string>

namespace plenora::server {

// A failed SQLite call, with its primary result code.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}

    int code() const { return m_code; }
    // The database stayed locked by another writer past the busy time-out.
    bool isBusy() const;

private:
    int m_code;
};

} // namespace plenora::server
