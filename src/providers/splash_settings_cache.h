#pragma once

#include "providers/settings_provider.h"

#include <QObject>
#include <QString>

#include <optional>

// A copy of the settings row's dark-mode flag beside the local store, so that the splash
// screen draws its gradient without opening the store (and loading SQLite) at every start.
// The row stays the source of truth: the copy is kept only while it matches the row as last
// loaded, and dropped as soon as the row is being read again or cannot be read, so a start
// that finds no copy reads the row.
class SplashSettingsCache : public QObject {
    Q_OBJECT

public:
    explicit SplashSettingsCache(const QString& dataDirectory, QObject* parent = nullptr);

    // The flag the splash screen would read, when known without opening the store: the
    // default row's while the store does not exist yet (its first read creates that row),
    // otherwise the copy; none without a copy.
    std::optional<bool> darkMode() const;

    // Keeps the copy in step with the row `settings` loads, for as long as both live.
    void follow(DbSettings::AppSettingsProvider& settings);

private:
    void mirror(const DbSettings::AppSettingsProvider& settings);

    QString m_databasePath;
    QString m_copyPath;
};
