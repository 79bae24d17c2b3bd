#pragma once

#include "services/backup_contents.h"

#include <optional>
#include <string_view>

// Reads the records of a backup straight from its text, converting each element as soon as
// it is parsed instead of building the whole JSON tree first, which takes most of the time
// and memory of a large import. It covers the shape the export writes (in any member order
// and formatting): a top-level object whose data members are arrays of flat objects. For
// anything else, and for every failure (not UTF-8 or JSON, a failing structure check or
// element, a repeated key or id), it gives nothing and the caller takes the general path of
// BackupFile::decode and BackupDocument::fromJson, whose results and failure texts are the
// reference: whenever this gives records, they are the ones that path gives.
namespace BackupReader {

std::optional<BackupContents> read(std::string_view text, qint64 nowMs);

} // namespace BackupReader
