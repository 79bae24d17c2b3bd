#pragma once

#include "services/translation_service.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppContext;

// The theme settings page: dark mode, the eight primary-colour swatches, the interface
// language, the auto-lock delay and the reset of the appearance. Every choice is applied
// at once through the state holders; the page keeps no state of its own.
class ThemeSettingsViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY appearanceChanged)
    // Colours of the swatches, in display order.
    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)
    // Index of the swatch equal to the primary colour, or -1.
    Q_PROPERTY(int selectedSwatch READ selectedSwatch NOTIFY appearanceChanged)
    // Entries: code, name, flag, current.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languageChanged)
    Q_PROPERTY(QStringList lockChoices READ lockChoices NOTIFY lockTimeoutChanged)
    Q_PROPERTY(int lockIndex READ lockIndex NOTIFY lockTimeoutChanged)

public:
    struct Operations {
        std::function<void(bool dark)> setDarkMode;
        std::function<void(quint32 argb)> setPrimaryColor;
        std::function<void(const QString& code)> setLocale;
        std::function<void(int minutes)> setLockTimeout;
        // Completes later; the completion is dropped when `context` is gone by then.
        std::function<void(QObject* context, std::function<void()> done)> resetToDefaults;
    };

    static const QList<quint32>& swatchColors();
    // Minutes of the nine delays offered (−1: never) and their labels.
    static const QList<int>& lockMinutes();

    explicit ThemeSettingsViewModel(QObject* parent = nullptr);

    // Follows the appearance, settings and language state holders and applies choices through them.
    void attach(AppContext& context);

    void setOperations(Operations operations) { m_operations = std::move(operations); }
    void setAppearance(bool dark, quint32 primaryColor);
    void setLanguages(const QList<LanguageOption>& available, const QString& currentCode);
    void setLockTimeoutMinutes(int minutes);

    bool darkMode() const { return m_dark; }
    QVariantList swatches() const;
    int selectedSwatch() const;
    QVariantList languages() const;
    // The nine labels, followed by "N minutes" while the stored delay is none of them.
    QStringList lockChoices() const;
    int lockIndex() const;

    Q_INVOKABLE void chooseDarkMode(bool dark);
    Q_INVOKABLE void chooseSwatch(int index);
    Q_INVOKABLE void chooseLanguage(const QString& code);
    // Only the nine delays can be chosen; the extra entry of a stored odd delay cannot.
    Q_INVOKABLE void chooseLockDelay(int index);
    Q_INVOKABLE void resetToDefaults();

    // Attaches to the registry of the creating engine before any binding reads the model.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void appearanceChanged();
    void languageChanged();
    void lockTimeoutChanged();
    // The reset has been applied; the page shows its notification.
    void resetCompleted();

private:
    Operations m_operations;
    bool m_dark = false;
    quint32 m_primaryColor = 0;
    QList<LanguageOption> m_languages;
    QString m_currentLanguage;
    int m_lockTimeoutMinutes = 20;
};
