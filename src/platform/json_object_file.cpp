/*
 * Loads a JSON object once and afterwards replaces the file whole. The status found at loading
 * steers the first save: an unreadable file blocks it, a corrupt one is renamed first, and the
 * other states go straight to writing. Memory is updated last, after the new file is committed.
 */
#include "platform/json_object_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

JsonObjectFile::JsonObjectFile(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_status = Status::Unreadable;
        return;
    }
    const QByteArray bytes = file.readAll();
    // `readAll` can return partial bytes after a read error; without this check they could pass
    // for corrupt content and the file would be moved aside.
    if (file.error() != QFileDevice::NoError) {
        m_status = Status::Unreadable;
        return;
    }
    if (bytes.isEmpty()) { // nothing to lose: treat like a missing file
        m_status = Status::Loaded;
        return;
    }
    // Exceptions are switched off, so bad syntax gives a discarded value. Valid JSON such as `[1]`
    // is also corrupt here, as it is not an object.
    auto parsed = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        m_status = Status::Corrupt;
        return;
    }
    m_object = std::move(parsed);
    m_status = Status::Loaded;
}

Result<void> JsonObjectFile::replace(nlohmann::ordered_json next)
{
    if (m_status == Status::Unreadable)
        return Result<void>::failure(
            QStringLiteral("Le fichier %1 existe mais ne peut pas être lu ; il n'est pas remplacé").arg(m_path));
    if (m_status == Status::Corrupt) {
        if (Result<void> setAside = setCorruptFileAside(); !setAside)
            return setAside;
    }

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return Result<void>::failure(QStringLiteral("Impossible de créer le dossier %1").arg(folder));

    // Invalid UTF-8 is written as the replacement character instead of throwing.
    const std::string text = next.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    QSaveFile file(m_path);
    // Restricting the temporary file before anything is written keeps every byte owner-only.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly)
        || file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        // Taken before cancelling, so the message describes the step that failed.
        const QString reason = file.errorString();
        file.cancelWriting();
        return Result<void>::failure(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(m_path, reason));
    }
    m_object = std::move(next);
    m_status = Status::Loaded;
    return Result<void>::success();
}

Result<void> JsonObjectFile::setCorruptFileAside()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".corrupt-") + stamp;
    // If the stamped name is taken, "-2" is appended, then "-3", until a free name is found.
    for (int attempt = 2; QFile::exists(target); ++attempt)
        target = m_path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(attempt);
    if (!QFile::rename(m_path, target))
        return Result<void>::failure(
            QStringLiteral("Le fichier illisible %1 n'a pas pu être mis de côté ; il n'est pas remplacé").arg(m_path));
    m_setAsidePath = target;
    // The old file is gone from its path, so if the following write fails, a retry must not try to
    // rename it again.
    m_status = Status::Missing;
    return Result<void>::success();
}
