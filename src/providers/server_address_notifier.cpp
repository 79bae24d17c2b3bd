/*
 * Holds the server address, chosen at construction from the startup address, else the stored one,
 * else the default. The startup address is used without being stored; only setAddress writes the
 * preference.
 */
#include "providers/server_address_notifier.h"

#include "platform/preference_store.h"
#include "services/server_url.h"

namespace {

std::optional<QUrl> storedAddress(const PreferenceStore& preferences)
{
    const Result<std::optional<QString>> stored = preferences.getString(ServerAddressNotifier::kPreferenceKey);
    // A failed read and an absent key are treated alike, so the constructor falls back to the
    // default.
    if (!stored.ok() || !stored.value())
        return std::nullopt;
    return parseServerUrl(*stored.value());
}

} // namespace

ServerAddressNotifier::ServerAddressNotifier(PreferenceStore& preferences, std::optional<QUrl> startupAddress,
                                             QObject* parent)
    : QObject(parent),
      m_preferences(preferences),
      m_address(startupAddress ? *startupAddress : storedAddress(preferences).value_or(defaultServerUrl()))
{
}

Result<void> ServerAddressNotifier::setAddress(const QUrl& address)
{
    // Written even when the address is unchanged, since the current one may come from startup and
    // not be stored yet.
    Result<void> written = m_preferences.setString(kPreferenceKey, address.toString());
    if (!written.ok())
        return written;
    if (address != m_address) {
        m_address = address;
        emit addressChanged();
    }
    return {};
}
