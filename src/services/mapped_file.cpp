/*
 * Gives read access to a whole file through one view, over a memory mapping where possible and
 * over a copy held by the object otherwise.
 */
#include "services/mapped_file.h"

#include <QFile>

Result<std::unique_ptr<MappedFile>> MappedFile::open(const QString& path)
{
    std::unique_ptr<MappedFile> opened(new MappedFile);
    opened->m_file = std::make_unique<QFile>(path);
    QFile& file = *opened->m_file;
    // Reads errorString() when called, so it describes the step that has just failed.
    const auto failure = [&] {
        return Error{QStringLiteral("impossible de lire le fichier « %1 » : %2").arg(path, file.errorString())};
    };
    if (!file.open(QIODevice::ReadOnly))
        return failure();
    const qint64 size = file.size();
    if (size > 0) {
        if (const uchar* mapped = file.map(0, size)) {
            opened->m_view = std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(size));
            return opened;
        }
    }
    // Empty files, and files the platform cannot map (a pipe, some network shares).
    opened->m_copy = file.readAll();
    // readAll() returns what it got even after an error, so only error() tells a failed read from
    // an empty file.
    if (file.error() != QFileDevice::NoError)
        return failure();
    opened->m_view = std::string_view(opened->m_copy.constData(), std::size_t(opened->m_copy.size()));
    return opened;
}

MappedFile::~MappedFile() = default; // closing the file unmaps it
