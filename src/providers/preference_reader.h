#pragma once

#include <QLatin1String>
#include <QString>

#include <optional>

class PreferenceStore;

// Reads stored preferences into the fields of a record; an absent key leaves its field as
// it is. The first value stored with another type than its field's stops the reading:
// later reads do nothing and ok() is false, so the caller can drop the half-read record.
class PreferenceReader {
public:
    explicit PreferenceReader(const PreferenceStore& store) : m_store(store) {}

    // An integer holding a 32-bit ARGB colour; only its low 32 bits count.
    void readColor(QLatin1String key, quint32& field);
    void readInt(QLatin1String key, int& field);
    void readFlag(QLatin1String key, bool& field);
    void readText(QLatin1String key, QString& field);
    void readOptionalText(QLatin1String key, std::optional<QString>& field);

    bool ok() const { return !m_error.has_value(); }
    QString error() const { return m_error.value_or(QString()); }

private:
    const PreferenceStore& m_store;
    std::optional<QString> m_error;
};
