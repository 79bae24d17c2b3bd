#include "services/backup_file.h"

#include "core/utf8_validation.h"

#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Line and column (both from 1, the column in bytes) of the byte at `offset`.
QString positionOf(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = std::size_t(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return QStringLiteral("ligne %1, colonne %2").arg(line).arg(column);
}

} // namespace

namespace BackupFile {

QString fileName(qint64 nowMs)
{
    return QStringLiteral("plenora_backup_%1.json").arg(nowMs);
}

std::string encode(const nlohmann::ordered_json& document)
{
    // Every text of the records comes from valid UTF-8, so the strict handler never fires.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

Result<nlohmann::ordered_json> decode(std::string_view text)
{
    if (const std::optional<std::size_t> invalid = firstInvalidUtf8Byte(text))
        return Error{QStringLiteral("le fichier n'est pas un texte UTF-8 valide (%1)").arg(positionOf(text, *invalid))};

    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& error) {
        // `byte` counts the bytes read, the faulty one included.
        const std::size_t offset = error.byte > 0 ? std::size_t(error.byte - 1) : 0;
        return Error{QStringLiteral("le fichier n'est pas un JSON valide (%1)").arg(positionOf(text, offset))};
    } catch (const nlohmann::ordered_json::exception&) {
        // A number beyond what a double holds.
        return Error{QStringLiteral("le fichier n'est pas un JSON valide (nombre hors limites)")};
    }
    if (!document.is_object())
        return Error{QStringLiteral("le fichier ne contient pas un objet JSON")};
    return document;
}

Result<std::unique_ptr<FileBytes>> FileBytes::open(const QString& path)
{
    std::unique_ptr<FileBytes> bytes(new FileBytes);
    bytes->m_file = std::make_unique<QFile>(path);
    QFile& file = *bytes->m_file;
    const auto failure = [&] {
        return Error{QStringLiteral("impossible de lire le fichier « %1 » : %2").arg(path, file.errorString())};
    };
    if (!file.open(QIODevice::ReadOnly))
        return failure();
    const qint64 size = file.size();
    if (size > 0) {
        if (const uchar* mapped = file.map(0, size)) {
            bytes->m_view = std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(size));
            return bytes;
        }
    }
    // Empty files, and files the platform cannot map (a pipe, some network shares).
    bytes->m_copy = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure();
    bytes->m_view = std::string_view(bytes->m_copy.constData(), std::size_t(bytes->m_copy.size()));
    return bytes;
}

FileBytes::~FileBytes() = default; // closing the file unmaps it

Result<void> write(const QString& path, std::string_view text)
{
    PendingFile file(path);
    file.write(text);
    return file.commit();
}

PendingFile::PendingFile(const QString& path) : m_file(std::make_unique<QSaveFile>(path)), m_path(path)
{
    if (!m_file->open(QIODevice::WriteOnly))
        m_failure = m_file->errorString();
}

PendingFile::~PendingFile()
{
    // Without commit the temporary file is removed and `path` keeps what it held.
    if (m_file->isOpen())
        m_file->cancelWriting();
}

void PendingFile::write(std::string_view piece)
{
    if (m_failure)
        return;
    if (m_file->write(piece.data(), qint64(piece.size())) != qint64(piece.size()))
        m_failure = m_file->errorString();
}

Result<void> PendingFile::commit()
{
    if (!m_failure && !m_file->commit())
        m_failure = m_file->errorString();
    if (m_failure)
        return Error{QStringLiteral("impossible d'écrire le fichier « %1 » : %2").arg(m_path, *m_failure)};
    return {};
}

} // namespace BackupFile
