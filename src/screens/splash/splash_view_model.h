#pragma once

#include "providers/settings_provider.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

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
    struct Services {
        AccessCodeNotifier* session = nullptr;
        Navigator* navigator = nullptr;
        // The local settings record, for the gradient; a light one without it.
        DbSettings::AppSettingsProvider* settings = nullptr;
        // How long the page shows before it decides.
        std::chrono::milliseconds decisionDelay{0};
        // The record's flag when it is known without reading the store (SplashSettingsCache):
        // the record is then not read.
        std::optional<bool> knownDarkMode;
    };

    explicit SplashViewModel(QObject* parent = nullptr);
    explicit SplashViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);

    bool settingsLoaded() const { return m_settingsLoaded; }
    bool darkMode() const { return m_darkMode; }

    // Called once the page is shown; later calls do nothing.
    Q_INVOKABLE void start();

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void settingsChanged();

private:
    void showSettings();
    void decide();

    Services m_services;
    bool m_started = false;
    bool m_settingsLoaded = false;
    bool m_darkMode = false;
};
