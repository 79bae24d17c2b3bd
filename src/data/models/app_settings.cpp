/*
 * Converts the settings record between a database row, statement parameters and a JSON object, and
 * builds the built-in default record. fromRow and bindTo share one set of column names, and
 * fromJson and toJson one set of member names, so a new field has to be added to all four and
 * given a value in defaultSettings. Neither reading method stops at a bad value, because the
 * reader passed through it keeps the first error. fromJson turns that error into its own result,
 * while fromRow leaves it in the RowReader for the caller to check.
 */
#include "data/models/app_settings.h"

#include "data/database/row_reader.h"
#include "data/database/local_sqlite_statement.h"
#include "data/models/json_object_reader.h"
#include "data/models/model_defaults.h"

#include <nlohmann/json.hpp>

namespace {

// These three texts serve both defaultSettings and the fallbacks of fromJson, so a JSON object
// that lacks one of them gets the same value as a default record.
const QString kLoginLogoVariant = QStringLiteral("black");
const QString kFontFamily = QStringLiteral("Roboto");
const QString kLocale = QStringLiteral("fr");

// An absent text becomes JSON null, which JsonObjectReader reads back as absent. An empty text
// stays "", so the two remain distinct.
nlohmann::ordered_json optionalText(const std::optional<QString>& text)
{
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json(nullptr);
}

} // namespace

AppSettings AppSettings::defaultSettings()
{
    AppSettings settings;
    settings.id = 1;
    settings.primaryColor = ModelDefaults::kColor;
    // Alpha fills the top byte, so opaque colors exceed a signed 32-bit integer: 0xFF448AFF is
    // 4282682111. The qint64 fields hold them as positive numbers.
    settings.secondaryColor = 0xFF448AFF; // Material blue A200
    settings.accentColor = 0xFFFF9800; // Material orange 500
    settings.appBarColor = ModelDefaults::kColor;
    settings.cardColor = ModelDefaults::kCardColor;
    settings.loginLogoVariant = kLoginLogoVariant;
    settings.fontFamily = kFontFamily;
    settings.locale = kLocale;
    settings.isDarkMode = false;
    settings.cardStyle = QStringLiteral("rounded");
    settings.elementSize = QStringLiteral("normal");
    settings.isZuvoLikeMode = true;
    return settings;
}

AppSettings AppSettings::copyWith(const QString& newLocale) const
{
    AppSettings copy = *this;
    copy.locale = newLocale;
    return copy;
}

// The record returned is usable only when row.error() is empty afterwards. Keep the reads in one
// fixed order, without branches, since RowReader remembers where each read of the sequence found
// its column.
AppSettings AppSettings::fromRow(RowReader& row)
{
    AppSettings settings;
    settings.id = row.integer("id");
    settings.primaryColor = row.integer("primaryColor");
    settings.secondaryColor = row.integer("secondaryColor");
    settings.accentColor = row.integer("accentColor");
    settings.appBarColor = row.integer("appBarColor");
    settings.cardColor = row.integer("cardColor");
    // These columns may hold NULL, which gives an absent value. The columns read with text() or
    // integer() fail the row on NULL instead.
    settings.backgroundImagePath = row.optionalText("backgroundImagePath");
    settings.logoPath = row.optionalText("logoPath");
    settings.loginBackgroundImagePath = row.optionalText("loginBackgroundImagePath");
    settings.loginLogoVariant = row.text("loginLogoVariant");
    settings.username = row.optionalText("username");
    settings.fontFamily = row.text("fontFamily");
    settings.locale = row.text("locale");
    settings.isDarkMode = row.boolean("isDarkMode");
    settings.cardStyle = row.text("cardStyle");
    settings.elementSize = row.text("elementSize");
    settings.isZuvoLikeMode = row.boolean("isZuvoLikeMode");
    return settings;
}

// Each name has to match a parameter of the prepared statement, so the SQL that uses this method
// must name its parameters after the columns.
void AppSettings::bindTo(LocalSqliteStatement& statement) const
{
    statement.bindInteger("id", id);
    statement.bindInteger("primaryColor", primaryColor);
    statement.bindInteger("secondaryColor", secondaryColor);
    statement.bindInteger("accentColor", accentColor);
    statement.bindInteger("appBarColor", appBarColor);
    statement.bindInteger("cardColor", cardColor);
    statement.bindText("backgroundImagePath", backgroundImagePath);
    statement.bindText("logoPath", logoPath);
    statement.bindText("loginBackgroundImagePath", loginBackgroundImagePath);
    statement.bindText("loginLogoVariant", loginLogoVariant);
    statement.bindText("username", username);
    statement.bindText("fontFamily", fontFamily);
    statement.bindText("locale", locale);
    statement.bindBoolean("isDarkMode", isDarkMode);
    statement.bindText("cardStyle", cardStyle);
    statement.bindText("elementSize", elementSize);
    statement.bindBoolean("isZuvoLikeMode", isZuvoLikeMode);
}

Result<AppSettings> AppSettings::fromJson(const nlohmann::ordered_json& json)
{
    JsonObjectReader reader(json, QStringLiteral("AppSettings"));
    AppSettings settings;
    settings.id = reader.integer("id", 1);
    settings.primaryColor = reader.requiredInteger("primaryColor");
    settings.secondaryColor = reader.requiredInteger("secondaryColor");
    settings.accentColor = reader.requiredInteger("accentColor");
    // The fallback is the primary color just read, so this line must stay below that one. An
    // object with primaryColor 4278190335 and no appBarColor gets 4278190335 for both.
    settings.appBarColor = reader.integer("appBarColor", settings.primaryColor);
    settings.cardColor = reader.integer("cardColor", ModelDefaults::kCardColor);
    settings.backgroundImagePath = reader.optionalText("backgroundImagePath");
    settings.logoPath = reader.optionalText("logoPath");
    settings.loginBackgroundImagePath = reader.optionalText("loginBackgroundImagePath");
    settings.loginLogoVariant = reader.text("loginLogoVariant", kLoginLogoVariant);
    settings.username = reader.optionalText("username");
    settings.fontFamily = reader.text("fontFamily", kFontFamily);
    settings.locale = reader.text("locale", kLocale);
    settings.isDarkMode = reader.requiredBoolean("isDarkMode");
    settings.cardStyle = reader.requiredText("cardStyle");
    settings.elementSize = reader.requiredText("elementSize");
    settings.isZuvoLikeMode = reader.requiredBoolean("isZuvoLikeMode");
    // One check after the last read is enough, because the reader keeps its first failure. Reads
    // after a failure yield empty values, so the partly filled record must not be returned.
    if (reader.error())
        return *reader.error();
    return settings;
}

// Writes every member, with null for an absent text, in the order of the assignments, which
// ordered_json preserves.
nlohmann::ordered_json AppSettings::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["primaryColor"] = primaryColor;
    json["secondaryColor"] = secondaryColor;
    json["accentColor"] = accentColor;
    json["appBarColor"] = appBarColor;
    json["cardColor"] = cardColor;
    json["backgroundImagePath"] = optionalText(backgroundImagePath);
    json["logoPath"] = optionalText(logoPath);
    json["loginBackgroundImagePath"] = optionalText(loginBackgroundImagePath);
    json["loginLogoVariant"] = loginLogoVariant.toStdString();
    json["username"] = optionalText(username);
    json["fontFamily"] = fontFamily.toStdString();
    json["locale"] = locale.toStdString();
    json["isDarkMode"] = isDarkMode;
    json["cardStyle"] = cardStyle.toStdString();
    json["elementSize"] = elementSize.toStdString();
    json["isZuvoLikeMode"] = isZuvoLikeMode;
    return json;
}
