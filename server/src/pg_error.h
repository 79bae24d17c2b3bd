#pragma once

#include "database_error.h"

#include <string>

namespace plenora::server {

// A failed PostgreSQL call, with its SQLSTATE code (empty when the server sent none, as
// when it could not be reached).
class PgError : public DatabaseError {
public:
    PgError(std::string sqlState, const std::string& message) : DatabaseError(message), m_sqlState(std::move(sqlState)) {}

    const std::string& sqlState() const { return m_sqlState; }
    // Another transaction got in the way (a serialisation failure or a deadlock): the same
    // transaction run again will most likely go through.
    bool isSerializationFailure() const;
    // That, or the server could not be reached or is refusing connections for now.
    bool isTransient() const override;

private:
    std::string m_sqlState;
};

} // namespace plenora::server
