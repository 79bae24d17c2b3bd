#pragma once

#include "core/result.h"

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class PreferenceStore;

// The address of the REST server the clients talk to. At start it is the address given on
// the command line or in the environment, else the one stored in the preferences, else the
// default; a stored text that is not a server address is passed over. The user can change
// it from the sign-in page: the new address is stored and used at once.
class ServerAddressNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString address READ addressText NOTIFY addressChanged)

public:
    static constexpr QLatin1String kPreferenceKey{"plenora_server_url"};

    ServerAddressNotifier(PreferenceStore& preferences, std::optional<QUrl> startupAddress,
                          QObject* parent = nullptr);

    QUrl address() const { return m_address; }
    QString addressText() const { return m_address.toString(); }

    // Stores `address` (a parsed server address) and makes it the current one. A failed
    // write leaves everything as it was.
    Result<void> setAddress(const QUrl& address);

signals:
    void addressChanged();

private:
    PreferenceStore& m_preferences;
    QUrl m_address;
};
