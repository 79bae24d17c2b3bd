/*
 * Reads typed preferences into caller-owned fields. Each method checks ok() before touching the
 * store, then passes the result to take, which assigns the value, skips an absent one or records
 * the error that stops later reads.
 */
#include "providers/preference_reader.h"

#include "platform/preference_store.h"

#include <algorithm>
#include <limits>

namespace {
// Hands the stored value, if any, to `apply`; records the error of a wrong-typed value.
template <typename T, typename Apply>
void take(const Result<std::optional<T>>& result, std::optional<QString>& error, Apply apply)
{
    if (!result.ok()) {
        error = result.error();
        return;
    }
    if (result.value())
        apply(*result.value());
}
} // namespace

void PreferenceReader::readColor(QLatin1String key, quint32& field)
{
    // The mask makes signed and unsigned forms agree: a stored -16777216 gives 0xFF000000, just as
    // 4278190080 does.
    if (ok())
        take(m_store.getInt(key), m_error, [&field](qint64 value) { field = quint32(value & 0xFFFFFFFF); });
}

void PreferenceReader::readInt(QLatin1String key, int& field)
{
    if (ok())
        take(m_store.getInt(key), m_error, [&field](qint64 value) {
            // Clamped because a plain conversion would wrap: 3000000000 becomes 2147483647 and not
            // a negative number.
            field = int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        });
}

void PreferenceReader::readFlag(QLatin1String key, bool& field)
{
    if (ok())
        take(m_store.getBool(key), m_error, [&field](bool value) { field = value; });
}

void PreferenceReader::readText(QLatin1String key, QString& field)
{
    if (ok())
        take(m_store.getString(key), m_error, [&field](const QString& value) { field = value; });
}

void PreferenceReader::readOptionalText(QLatin1String key, std::optional<QString>& field)
{
    if (ok())
        take(m_store.getString(key), m_error, [&field](const QString& value) { field = value; });
}
