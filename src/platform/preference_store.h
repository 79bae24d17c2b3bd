#pragma once

#include "core/result.h"

#include <QString>

#include <optional>
#include <variant>

// The per-user key-value preference store: texts, booleans and integers.
// Reading a key with another type than it was stored with is a read error; an absent
// key reads as std::nullopt. Writes complete before they return and report failures.
class PreferenceStore {
public:
    using Value = std::variant<QString, bool, qint64>;

    virtual ~PreferenceStore() = default;

    Result<std::optional<QString>> getString(const QString& key) const { return typed<QString>(key, "text"); }
    Result<std::optional<bool>> getBool(const QString& key) const { return typed<bool>(key, "boolean"); }
    Result<std::optional<qint64>> getInt(const QString& key) const { return typed<qint64>(key, "integer"); }

    Result<void> setString(const QString& key, const QString& value) { return write(key, Value(value)); }
    Result<void> setBool(const QString& key, bool value) { return write(key, Value(value)); }
    Result<void> setInt(const QString& key, qint64 value) { return write(key, Value(value)); }
    Result<void> remove(const QString& key) { return write(key, std::nullopt); }

    bool contains(const QString& key) const { return read(key).has_value(); }

protected:
    // The stored value of `key`, if any. Entries the store cannot interpret are not values.
    virtual std::optional<Value> read(const QString& key) const = 0;
    // Stores `value` under `key`, or removes the key when `value` is empty.
    virtual Result<void> write(const QString& key, std::optional<Value> value) = 0;

private:
    template <typename T>
    Result<std::optional<T>> typed(const QString& key, const char* typeName) const
    {
        const std::optional<Value> stored = read(key);
        if (!stored)
            return std::optional<T>();
        if (const T* value = std::get_if<T>(&*stored))
            return std::optional<T>(*value);
        return Result<std::optional<T>>::failure(
            QStringLiteral("La préférence « %1 » n'est pas de type %2").arg(key, QLatin1String(typeName)));
    }
};
