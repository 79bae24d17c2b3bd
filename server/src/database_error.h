#pragma once

#include <stdexcept>
#include <string>

namespace plenora::server {

// A failed database call, whatever the engine.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The same request may well succeed in a moment: the database was busy with other
    // writers, or could not be reached.
    virtual bool isTransient() const = 0;
};

} // namespace plenora::server
