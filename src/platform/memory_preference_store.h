#pragma once

#include "platform/preference_store.h"

#include <QHash>

// A preference store held in memory, for tests. Writes can be made to fail.
class MemoryPreferenceStore : public PreferenceStore {
public:
    void setFailWrites(bool fail) { m_failWrites = fail; }
    int writeCount() const { return m_writeCount; }
    // Seeds an entry without counting it as a write (for stored states in tests).
    void seed(const QString& key, Value value) { m_values.insert(key, std::move(value)); }

protected:
    std::optional<Value> read(const QString& key) const override
    {
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd())
            return std::nullopt;
        return *it;
    }

    Result<void> write(const QString& key, std::optional<Value> value) override
    {
        if (m_failWrites)
            return Result<void>::failure(QStringLiteral("écriture refusée"));
        ++m_writeCount;
        if (value)
            m_values.insert(key, std::move(*value));
        else
            m_values.remove(key);
        return {};
    }

private:
    QHash<QString, Value> m_values;
    bool m_failWrites = false;
    int m_writeCount = 0;
};
