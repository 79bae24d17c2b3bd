#pragma once

#include "platform/documents_directory.h"

// The platform's documents folder of the current user. A folder the platform names but that
// does not exist yet (a fresh Linux account) is created when asked for.
class StandardDocumentsDirectory : public DocumentsDirectory {
public:
    std::optional<QString> path() const override;
};
