#include "services/backup_file.h"

#include "core/utf8_validation.h"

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

} // namespace BackupFile
