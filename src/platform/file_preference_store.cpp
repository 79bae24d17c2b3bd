/*
 * Maps typed preferences to members of one JSON object. Reads are served from memory; writes
 * change a copy of the whole object and hand it to the file, so a failed save leaves the readable
 * values unchanged and unrelated entries survive.
 */
#include "platform/file_preference_store.h"

#include <QStandardPaths>

#include <limits>

FilePreferenceStore::FilePreferenceStore(QString filePath) : m_file(std::move(filePath)) {}

QString FilePreferenceStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
}

std::optional<PreferenceStore::Value> FilePreferenceStore::read(const QString& key) const
{
    const nlohmann::ordered_json& object = m_file.object();
    const auto entry = object.find(key.toStdString());
    if (entry == object.end())
        return std::nullopt;
    if (entry->is_string())
        return Value(QString::fromStdString(entry->get_ref<const std::string&>()));
    if (entry->is_boolean())
        return Value(entry->get<bool>());
    // The library's integer test is also true for unsigned numbers, so those are left to the range
    // check below. Both cases occur: 5 is signed after `write`, but unsigned once parsed from the
    // file.
    if (entry->is_number_integer() && !entry->is_number_unsigned())
        return Value(qint64(entry->get<std::int64_t>()));
    // 9223372036854775807 is still returned; 9223372036854775808 would not fit and reads as
    // absent.
    if (entry->is_number_unsigned() && entry->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max()))
        return Value(qint64(entry->get<std::uint64_t>()));
    return std::nullopt;
}

Result<void> FilePreferenceStore::write(const QString& key, std::optional<Value> value)
{
    nlohmann::ordered_json next = m_file.object();
    const std::string name = key.toStdString();
    if (!value) {
        // Removing what is not there changes nothing (an unreadable file still reports its failure).
        if (!next.contains(name) && m_file.status() != JsonObjectFile::Status::Unreadable)
            return Result<void>::success();
        // Erasing a missing key is harmless; that case gets here just to let `replace` report the
        // unreadable file.
        next.erase(name);
    } else if (const QString* text = std::get_if<QString>(&*value)) {
        next[name] = text->toStdString();
    } else if (const bool* flag = std::get_if<bool>(&*value)) {
        next[name] = *flag;
    } else {
        next[name] = std::int64_t(std::get<qint64>(*value));
    }
    return m_file.replace(std::move(next));
}
