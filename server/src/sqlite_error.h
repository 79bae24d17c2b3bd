#pragma once

#include "database_error.h"

namespace plenora::server {

// A failed SQLite call, with its primary result code.
class SqliteError : public DatabaseError {
public:
    SqliteError(int code, const std::string& message) : DatabaseError(message), m_code(code) {}

    int code() const { return m_code; }
    // The database stayed locked by another writer past the busy time-out.
    bool isTransient() const override;

private:
    int m_code;
};

} // namespace plenora::server
