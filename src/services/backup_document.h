#pragma once

#include "core/result.h"
#include "services/backup_contents.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

// The JSON form of a backup: a top-level object with "version", "exportDate",
// "appSettings" and one array per record table, each element a record's JSON form. It is
// written by BackupTextWriter alone, straight from the rows.
namespace BackupDocument {

inline constexpr char kFormatVersion[] = "1.0";

// The local date and time of an instant as "yyyy-MM-ddTHH:mm:ss.SSS", followed by three more
// digits when its microseconds within the millisecond are not zero.
QString exportDate(qint64 microsecondsSinceEpoch);

// Checks the structure of a parsed backup ("version" and at least one of the data members)
// and converts every element, "appSettings" first and then the arrays in table order; stops
// at the first element that does not convert or repeats an `id` of its array. Members may
// come in any order; absent and null ones convert to nothing. `nowMs` stands in for missing
// creation and change times.
Result<BackupContents> fromJson(const nlohmann::ordered_json& document, qint64 nowMs);

} // namespace BackupDocument
