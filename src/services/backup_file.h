#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

class QFile;
class QSaveFile;

#include <string>
#include <string_view>

// A backup as bytes on disk: UTF-8 JSON, two-space indentation.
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

// The whole content of a file, mapped into memory where the platform allows it (no copy of a
// large backup), read into memory otherwise.
class FileBytes {
public:
    static Result<std::unique_ptr<FileBytes>> open(const QString& path);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::string_view view() const { return m_view; }

private:
    FileBytes() = default;

    std::unique_ptr<QFile> m_file;
    QByteArray m_copy;
    std::string_view m_view;
};

// Writes `text` to a temporary file beside `path` and renames it over `path` once it is
// complete and flushed, so that `path` never holds a half-written backup.
Result<void> write(const QString& path, std::string_view text);

// The same, for a text that comes in pieces: written to a temporary file beside `path`,
// which replaces `path` only in commit(); dropped without commit, nothing is left behind.
class PendingFile {
public:
    explicit PendingFile(const QString& path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Appends a piece; after a failure the pieces are ignored and commit() reports it.
    void write(std::string_view piece);
    Result<void> commit();

private:
    std::unique_ptr<QSaveFile> m_file;
    QString m_path;
    std::optional<QString> m_failure;
};

} // namespace BackupFile
