#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

// A backup as text: UTF-8 JSON, two-space indentation.
namespace BackupFile {

// "plenora_backup_" and the instant in milliseconds, ".json".
QString fileName(qint64 nowMs);

// The text of a backup: two spaces of indentation per level, each member and element on a
// line of its own, `[]` and `{}` for empty arrays and objects, no final newline. Texts escape
// only the quotation mark, the backslash and control characters; everything else is written
// as itself.
std::string encode(const nlohmann::ordered_json& document);

// The object a backup's text holds. Fails when the bytes are not well-formed UTF-8, are not
// JSON, or hold something other than an object; the message says where.
Result<nlohmann::ordered_json> decode(std::string_view text);

} // namespace BackupFile
