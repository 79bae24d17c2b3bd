#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PreferenceStore;
class QJSEngine;
class QQmlEngine;

// The settings kept in the per-user preference store. (The settings row of the local
// database is another record, in namespace DbSettings.)
namespace PrefsSettings {

// The preference-backed settings, one immutable record with one field per stored key.
// The member defaults are the values shown before loading and for absent keys.
class AppSettingsState {
    Q_GADGET
    QML_VALUE_TYPE(appSettingsState)
    Q_PROPERTY(quint32 primaryColor MEMBER primaryColor CONSTANT)
    Q_PROPERTY(quint32 secondaryColor MEMBER secondaryColor CONSTANT)
    Q_PROPERTY(quint32 accentColor MEMBER accentColor CONSTANT)
    Q_PROPERTY(quint32 appBarColor MEMBER appBarColor CONSTANT)
    Q_PROPERTY(quint32 cardColor MEMBER cardColor CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(bool isDarkMode MEMBER isDarkMode CONSTANT)
    Q_PROPERTY(QString cardStyle MEMBER cardStyle CONSTANT)
    Q_PROPERTY(QString elementSize MEMBER elementSize CONSTANT)
    Q_PROPERTY(bool isZuvoLikeMode MEMBER isZuvoLikeMode CONSTANT)
    // The optional texts read as empty when absent.
    Q_PROPERTY(QString loginBackgroundImagePath READ loginBackgroundImagePathOrEmpty CONSTANT)
    Q_PROPERTY(QString backgroundImagePath READ backgroundImagePathOrEmpty CONSTANT)
    Q_PROPERTY(QString logoPath READ logoPathOrEmpty CONSTANT)
    Q_PROPERTY(QString loginLogoVariant MEMBER loginLogoVariant CONSTANT)
    Q_PROPERTY(QString displayUsername READ displayUsernameOrEmpty CONSTANT)
    Q_PROPERTY(bool hasDisplayUsername READ hasDisplayUsername CONSTANT)
    Q_PROPERTY(QString locale MEMBER locale CONSTANT)
    Q_PROPERTY(int lockTimeoutMinutes MEMBER lockTimeoutMinutes CONSTANT)

public:
    quint32 primaryColor = 0xFF0052CC;
    quint32 secondaryColor = 0xFF6554C0;
    quint32 accentColor = 0xFF00B8D9;
    quint32 appBarColor = 0xFF0052CC;
    quint32 cardColor = 0xFFFFFFFF;
    QString fontFamily = QStringLiteral("Roboto");
    bool isDarkMode = false;
    QString cardStyle = QStringLiteral("rounded");
    QString elementSize = QStringLiteral("normal");
    bool isZuvoLikeMode = true;
    std::optional<QString> loginBackgroundImagePath;
    std::optional<QString> backgroundImagePath;
    std::optional<QString> logoPath;
    QString loginLogoVariant = QStringLiteral("black");
    std::optional<QString> displayUsername;
    QString locale = QStringLiteral("fr");
    // Minutes without activity before the application locks; negative means never.
    int lockTimeoutMinutes = 20;

    QString loginBackgroundImagePathOrEmpty() const { return loginBackgroundImagePath.value_or(QString()); }
    QString backgroundImagePathOrEmpty() const { return backgroundImagePath.value_or(QString()); }
    QString logoPathOrEmpty() const { return logoPath.value_or(QString()); }
    QString displayUsernameOrEmpty() const { return displayUsername.value_or(QString()); }
    bool hasDisplayUsername() const { return displayUsername.has_value(); }

    bool operator==(const AppSettingsState&) const = default;
};

// The holder of the preference-backed settings (`appSettingsPrefsProvider` of the
// registry). It starts from the defaults and reads the seventeen stored keys in a later
// step of the event loop, so its creator never waits; a value stored with the wrong type
// ends the reading and the defaults stay. It does not follow later changes of the
// appearance: those belong to ThemeNotifier.
class AppSettingsNotifier : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppSettingsPrefs)
    QML_SINGLETON
    Q_PROPERTY(PrefsSettings::AppSettingsState state READ state NOTIFY stateChanged)

public:
    explicit AppSettingsNotifier(std::shared_ptr<PreferenceStore> preferences, QObject* parent = nullptr);

    static AppSettingsNotifier* create(QQmlEngine* qml, QJSEngine* js);

    const AppSettingsState& state() const { return m_state; }

    // Stores the delay first and then shows it. When the store refuses it, the state keeps
    // the previous delay, so the page never shows a delay that will not apply, and false
    // is returned.
    Q_INVOKABLE bool setLockTimeout(int minutes);

signals:
    void stateChanged(const PrefsSettings::AppSettingsState& previous, const PrefsSettings::AppSettingsState& next);

private:
    void ensureLoaded();
    void replaceState(const AppSettingsState& next);

    std::shared_ptr<PreferenceStore> m_preferences;
    AppSettingsState m_state;
    bool m_loaded = false;
};

} // namespace PrefsSettings
