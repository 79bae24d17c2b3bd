#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class RowReader;
class LocalSqliteStatement;

// The one settings row of the local store (table `AppSettings`, always `id` 1).
struct AppSettings {
    qint64 id = 1;
    qint64 primaryColor = 0; // ARGB
    qint64 secondaryColor = 0;
    qint64 accentColor = 0;
    qint64 appBarColor = 0;
    qint64 cardColor = 0;
    std::optional<QString> backgroundImagePath;
    std::optional<QString> logoPath;
    std::optional<QString> loginBackgroundImagePath;
    QString loginLogoVariant;
    std::optional<QString> username; // name greeted on the main page
    QString fontFamily;
    QString locale; // "fr" or "en", as the language selector shows it
    bool isDarkMode = false;
    QString cardStyle; // "rounded", "elevated" or "sharp"
    QString elementSize; // "compact", "normal" or "large"
    bool isZuvoLikeMode = false;

    static AppSettings defaultSettings();
    // A copy with another `locale`, every other field kept.
    AppSettings copyWith(const QString& newLocale) const;

    static AppSettings fromRow(RowReader& row);
    void bindTo(LocalSqliteStatement& statement) const;

    static Result<AppSettings> fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const AppSettings&) const = default;
};
