#pragma once

#include "screens/dashboard/theme_language_row.h"
#include "services/translation_service.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class LocaleNotifier;
class ThemeNotifier;
namespace PrefsSettings {
class AppSettingsNotifier;
}

// The theme settings page: dark mode, the eight primary-colour swatches, the interface
// language, the auto-lock delay and the reset of the appearance. Every choice is applied
// at once through the state holders; the page keeps no state of its own.
class ThemeSettingsViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY appearanceChanged)
    // Colours of the swatches, in display order.
    Q_PROPERTY(QList<QColor> swatches READ swatches CONSTANT)
    // Index of the swatch equal to the primary colour, or -1.
    Q_PROPERTY(int selectedSwatch READ selectedSwatch NOTIFY appearanceChanged)
    Q_PROPERTY(QList<ThemeLanguageRow> languages READ languages NOTIFY languageChanged)
    Q_PROPERTY(QStringList lockChoices READ lockChoices NOTIFY lockTimeoutChanged)
    Q_PROPERTY(int lockIndex READ lockIndex NOTIFY lockTimeoutChanged)

public:
    // The page follows these state holders and applies every choice through them.
    struct Services {
        ThemeNotifier* theme = nullptr;
        PrefsSettings::AppSettingsNotifier* settings = nullptr;
        LocaleNotifier* locale = nullptr;
    };

    static const QList<quint32>& swatchColors();
    // Minutes of the nine delays offered (−1: never) and their labels.
    static const QList<int>& lockMinutes();

    explicit ThemeSettingsViewModel(QObject* parent = nullptr);
    explicit ThemeSettingsViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);
    void setAppearance(bool dark, quint32 primaryColor);
    void setLanguages(const QList<LanguageOption>& available, const QString& currentCode);
    void setLockTimeoutMinutes(int minutes);

    bool darkMode() const { return m_dark; }
    QList<QColor> swatches() const;
    int selectedSwatch() const;
    QList<ThemeLanguageRow> languages() const;
    // The nine labels, followed by "N minutes" while the stored delay is none of them.
    QStringList lockChoices() const;
    int lockIndex() const;

    Q_INVOKABLE void chooseDarkMode(bool dark);
    Q_INVOKABLE void chooseSwatch(int index);
    Q_INVOKABLE void chooseLanguage(const QString& code);
    // Only the nine delays can be chosen; the extra entry of a stored odd delay cannot.
    Q_INVOKABLE void chooseLockDelay(int index);
    Q_INVOKABLE void resetToDefaults();

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void appearanceChanged();
    void languageChanged();
    void lockTimeoutChanged();
    // The reset has been applied; the page shows its notification.
    void resetCompleted();

private:
    Services m_services;
    bool m_dark = false;
    quint32 m_primaryColor = 0;
    QList<LanguageOption> m_languages;
    QString m_currentLanguage;
    int m_lockTimeoutMinutes = 20;
};
