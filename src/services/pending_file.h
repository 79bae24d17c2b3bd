#pragma once

#include "core/result.h"

#include <QString>

#include <memory>
#include <optional>
#include <string_view>

class QSaveFile;

// A file written in pieces to a temporary file beside `path`, which replaces `path` only in
// commit(), once complete and flushed: `path` never holds a half-written file, and when the
// object goes without commit nothing is left behind.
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
