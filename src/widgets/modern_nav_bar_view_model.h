#pragma once

#include "providers/settings_provider.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AccessCodeNotifier;
namespace PrefsSettings {
class AppSettingsNotifier;
}

// What the top bar shows besides its title: the accent colour and logo of the database
// settings record, and the user block (name, e-mail, avatar letter).
class ModernNavBarViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Invalid until the settings record has loaded and exists; the bar then uses the theme's primary.
    Q_PROPERTY(QColor settingsAccent READ settingsAccent NOTIFY settingsChanged)
    Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY settingsChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY identityChanged)
    Q_PROPERTY(QString email READ email NOTIFY identityChanged)
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY identityChanged)

public:
    static inline const QString kPlaceholderEmail = QStringLiteral("utilisateur@plenora.app");

    struct Services {
        // The stored user.
        AccessCodeNotifier* session = nullptr;
        // The database settings record (accent colour and logo).
        DbSettings::AppSettingsProvider* record = nullptr;
        // The display name of the preference-backed settings.
        PrefsSettings::AppSettingsNotifier* settings = nullptr;
    };

    explicit ModernNavBarViewModel(QObject* parent = nullptr);
    explicit ModernNavBarViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);

    // The database settings record's accent colour (ARGB) and logo path, or none.
    struct SettingsRecord {
        quint32 primaryColor = 0;
        QString logoPath;
    };

    void setSettingsRecord(const std::optional<SettingsRecord>& record);
    void setDisplayUsername(const QString& name);
    void setSessionUser(const QString& username, const QString& email);

    QColor settingsAccent() const;
    QUrl logoSource() const;
    QString userName() const;
    QString email() const;
    QString avatarLetter() const;

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void settingsChanged();
    void identityChanged();

private:
    std::optional<SettingsRecord> m_record;
    QString m_displayUsername;
    QString m_sessionUsername;
    QString m_sessionEmail;
};
