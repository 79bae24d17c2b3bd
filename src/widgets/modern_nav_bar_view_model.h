#pragma once

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppContext;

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

    explicit ModernNavBarViewModel(QObject* parent = nullptr);

    // The database settings record's accent colour (ARGB) and logo path, or none.
    struct SettingsRecord {
        quint32 primaryColor = 0;
        QString logoPath;
    };
    // Follows the settings stores and reads the stored user from the session state holder.
    void attach(AppContext& context);

    void setSettingsRecord(const std::optional<SettingsRecord>& record);
    void setDisplayUsername(const QString& name);
    void setSessionUser(const QString& username, const QString& email);

    QColor settingsAccent() const;
    QUrl logoSource() const;
    QString userName() const;
    QString email() const;
    QString avatarLetter() const;

    // Attaches to the registry of the creating engine before any binding reads the model.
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
