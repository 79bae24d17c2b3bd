#pragma once

#include "core/result.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class LocalSqliteConnection;

// Writes the backup text of the store straight from its rows, on the database thread: the
// same bytes as BackupFile::encode(BackupDocument::toJson(BackupContents::readFrom(...))),
// with the same failures, but without holding records or a JSON tree, which would take most
// of the time and memory of a large export.
namespace BackupTextWriter {

// Receives the text in pieces of about a megabyte, in order.
using Sink = std::function<void(std::string_view)>;

Result<void> write(LocalSqliteConnection& connection, const QString& exportDate, const Sink& sink);
// The whole text at once.
Result<std::string> write(LocalSqliteConnection& connection, const QString& exportDate);

} // namespace BackupTextWriter
