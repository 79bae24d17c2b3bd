#pragma once

#include "providers/settings_provider.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class AccessCodeNotifier;
class Navigator;

// The splash screen's decision: a fixed time after the page is first shown, ask the session
// whether a server token is stored and replace the splash screen with the page that fits.
class SplashViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Whether the local settings record has been read (or found missing), and its dark-mode flag.
    Q_PROPERTY(bool settingsLoaded READ settingsLoaded NOTIFY settingsChanged)
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY settingsChanged)

public:
    explicit SplashViewModel(QObject* parent = nullptr);
    SplashViewModel(AccessCodeNotifier* session, Navigator* navigator, DbSettings::AppSettingsProvider* settings,
                    std::chrono::milliseconds decisionDelay, QObject* parent = nullptr);

    bool settingsLoaded() const { return m_settingsLoaded; }
    bool darkMode() const { return m_darkMode; }

    // Called once the page is shown; later calls do nothing.
    Q_INVOKABLE void start();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void settingsChanged();

private:
    void watchSettings(DbSettings::AppSettingsProvider* settings);
    void showSettings();
    void decide();

    QPointer<AccessCodeNotifier> m_session;
    QPointer<Navigator> m_navigator;
    QPointer<DbSettings::AppSettingsProvider> m_settings;
    std::chrono::milliseconds m_decisionDelay{0};
    bool m_started = false;
    bool m_settingsLoaded = false;
    bool m_darkMode = false;
};
