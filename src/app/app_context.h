#pragma once

#include "app/platform_adapters.h"

#include <QObject>

class QQmlEngine;

// --- Appearance and preference-backed settings ---
class ThemeNotifier;
class ThemeDataProvider;
namespace PrefsSettings {
class AppSettingsNotifier;
}
// --- end appearance ---

// The application-wide registry: owns every provider and state holder, creates each on
// first use and keeps it for the life of the process.
class AppContext : public QObject {
    Q_OBJECT

public:
    explicit AppContext(PlatformAdapters adapters, QObject* parent = nullptr);
    ~AppContext() override;

    const PlatformAdapters& adapters() const { return m_adapters; }
    PreferenceStore& preferences() const { return *m_adapters.preferences; }
    CredentialStore& credentials() const { return *m_adapters.credentials; }
    const Clock& clock() const { return *m_adapters.clock; }

    // Binds this registry to a QML engine; the QML singletons of the Plenora module find it there.
    void attachTo(QQmlEngine* engine);
    static AppContext* of(const QQmlEngine* engine);

    // --- Appearance and preference-backed settings ---
    // The appearance state holder (themeProvider).
    ThemeNotifier* themeProvider();
    // The window theme built from it, animated for QML (themeDataProvider).
    ThemeDataProvider* themeDataProvider();
    // The preference-backed settings holder (appSettingsProvider of app_settings_prefs_provider).
    PrefsSettings::AppSettingsNotifier* appSettingsPrefsProvider();
    // --- end appearance ---

private:
    PlatformAdapters m_adapters;

    // --- Appearance and preference-backed settings ---
    ThemeNotifier* m_themeNotifier = nullptr;
    ThemeDataProvider* m_themeDataProvider = nullptr;
    PrefsSettings::AppSettingsNotifier* m_appSettingsPrefs = nullptr;
    // --- end appearance ---
};
