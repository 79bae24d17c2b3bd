#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

class QFile;

// The whole content of a file, mapped into memory where the platform allows it (no copy of a
// large backup), read into memory otherwise; valid while the object lives.
class MappedFile {
public:
    static Result<std::unique_ptr<MappedFile>> open(const QString& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view view() const { return m_view; }

private:
    MappedFile() = default;

    std::unique_ptr<QFile> m_file;
    QByteArray m_copy;
    std::string_view m_view;
};
