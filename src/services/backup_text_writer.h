#pragma once

#include "core/result.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class LocalSqliteConnection;

// Writes the backup text of the store straight from its rows, on the database thread: the
// layout of BackupFile::encode, each element its record's JSON form, with the failures of
// BackupContents::readFrom, but without holding records or a JSON tree, which would take most
// of the time and memory of a large export. Every export goes through it.
namespace BackupTextWriter {

// Receives the text in pieces of about a megabyte, in order.
using Sink = std::function<void(std::string_view)>;

Result<void> write(LocalSqliteConnection& connection, const QString& exportDate, const Sink& sink);
// The whole text at once.
Result<std::string> write(LocalSqliteConnection& connection, const QString& exportDate);

} // namespace BackupTextWriter
