#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QObject>

#include <memory>

class PreferenceStore;

// The appearance state holder (`themeProvider` of the registry): one AppTheme, replaced
// whole on every change, kept in the preference store.
//
// It starts from the default appearance and reads the stored one in a later step of the
// event loop, so its creator never waits; an operation that comes first reads it at once,
// so no change is overwritten by the stored values. A value stored with the wrong type
// ends the reading and the defaults stay. Changes are written after the state changed;
// a failed write leaves the new state and is not reported. stateChanged(previous, next)
// is emitted synchronously, and only when the record really changes.
class ThemeNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppTheme state READ state NOTIFY stateChanged)

public:
    explicit ThemeNotifier(std::shared_ptr<PreferenceStore> preferences, QObject* parent = nullptr);

    const AppTheme& state() const { return m_state; }

    // Takes the colour's 32-bit ARGB value as the primary colour.
    Q_INVOKABLE void setPrimaryColor(const QColor& color);
    Q_INVOKABLE void setDarkMode(bool dark);
    Q_INVOKABLE void toggleDarkMode();
    // Removes the eleven appearance keys, then shows the default appearance. The other
    // preferences (lock delay, language, display name...) are untouched.
    Q_INVOKABLE void resetToDefaults();

signals:
    void stateChanged(const AppTheme& previous, const AppTheme& next);

private:
    void ensureLoaded();
    void replaceState(const AppTheme& next);

    std::shared_ptr<PreferenceStore> m_preferences;
    AppTheme m_state;
    bool m_loaded = false;
};
