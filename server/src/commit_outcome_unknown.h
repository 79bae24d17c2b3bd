#pragma once

#include "database_error.h"

namespace plenora::server {

// The connection to the database was lost after a transaction's COMMIT was sent and before
// its outcome came back: the change may have been saved or not. Running the write again
// could make it twice, so it is not retried, and the client is told so.
class CommitOutcomeUnknown : public DatabaseError {
public:
    using DatabaseError::DatabaseError;

    bool isTransient() const override { return false; }
};

} // namespace plenora::server
