#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PreferenceStore;

// The settings kept in the per-user preference store. (The settings row of the local
// database is another record, in namespace DbSettings.)
namespace PrefsSettings {

// The preference-backed settings besides the appearance, one immutable record with one field
// per stored key. The member defaults are the values shown before loading and for absent
// keys. The appearance is stored in the same preferences but has one holder of its own,
// ThemeNotifier (AppTheme), and is not copied here.
class AppSettingsState {
    Q_GADGET
    QML_VALUE_TYPE(appSettingsState)
    // The optional texts read as empty when absent.
    Q_PROPERTY(QString backgroundImagePath READ backgroundImagePathOrEmpty CONSTANT)
    Q_PROPERTY(QString logoPath READ logoPathOrEmpty CONSTANT)
    Q_PROPERTY(QString loginLogoVariant MEMBER loginLogoVariant CONSTANT)
    Q_PROPERTY(QString displayUsername READ displayUsernameOrEmpty CONSTANT)
    Q_PROPERTY(bool hasDisplayUsername READ hasDisplayUsername CONSTANT)
    Q_PROPERTY(QString locale MEMBER locale CONSTANT)
    Q_PROPERTY(int lockTimeoutMinutes MEMBER lockTimeoutMinutes CONSTANT)

public:
    std::optional<QString> backgroundImagePath;
    std::optional<QString> logoPath;
    QString loginLogoVariant = QStringLiteral("black");
    std::optional<QString> displayUsername;
    QString locale = QStringLiteral("fr");
    // Minutes without activity before the application locks; negative means never.
    int lockTimeoutMinutes = 20;

    QString backgroundImagePathOrEmpty() const { return backgroundImagePath.value_or(QString()); }
    QString logoPathOrEmpty() const { return logoPath.value_or(QString()); }
    QString displayUsernameOrEmpty() const { return displayUsername.value_or(QString()); }
    bool hasDisplayUsername() const { return displayUsername.has_value(); }

    bool operator==(const AppSettingsState&) const = default;
};

// The holder of the preference-backed settings (`appSettingsPrefsProvider` of the
// registry). It starts from the defaults and reads the stored keys in a later step of the
// event loop, so its creator never waits; a value stored with the wrong type, in these keys
// or in the appearance keys stored beside them, ends the reading and the defaults stay.
class AppSettingsNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(PrefsSettings::AppSettingsState state READ state NOTIFY stateChanged)

public:
    explicit AppSettingsNotifier(std::shared_ptr<PreferenceStore> preferences, QObject* parent = nullptr);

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
