/*
 * Keeps a one-flag INI file in step with a settings provider, so the flag can be read without
 * opening the database. follow() connects two provider signals to mirror(), which derives the flag
 * from the provider's current value and rewrites the file only on a difference. darkMode() reads
 * the same file through readCopy(), unless the database file is absent.
 */
#include "providers/splash_settings_cache.h"

#include "data/database/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr char kCopyFileName[] = "plenora_splash.ini";
const QString kDarkModeKey = QStringLiteral("darkMode");

// The stored copy, when it holds one of the two values written.
std::optional<bool> readCopy(const QString& path)
{
    // toBool() would turn a missing key into false; comparing the text keeps that case as none.
    const QString value = QSettings(path, QSettings::IniFormat).value(kDarkModeKey).toString();
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

} // namespace

SplashSettingsCache::SplashSettingsCache(const QString& dataDirectory, QObject* parent)
    : QObject(parent),
      m_databasePath(QDir(dataDirectory).filePath(QString::fromLatin1(Schema::kFileName))),
      m_copyPath(QDir(dataDirectory).filePath(QString::fromLatin1(kCopyFileName)))
{
}

std::optional<bool> SplashSettingsCache::darkMode() const
{
    // Tested before the copy, so a copy that outlives a deleted database is ignored.
    if (!QFileInfo::exists(m_databasePath))
        return AppSettings::defaultSettings().isDarkMode;
    return readCopy(m_copyPath);
}

void SplashSettingsCache::follow(DbSettings::AppSettingsProvider& settings)
{
    const auto mirrorRow = [this, &settings] { mirror(settings); };
    connect(&settings, &AsyncProviderBase::stateChanged, this, mirrorRow);
    connect(&settings, &AsyncProviderBase::invalidated, this, mirrorRow);
}

void SplashSettingsCache::mirror(const DbSettings::AppSettingsProvider& settings)
{
    const std::optional<AppSettings>* record = settings.value();
    // A null pointer gives none, which removes the copy; a loaded value without a record gives
    // false.
    const std::optional<bool> row = record ? std::optional<bool>(record->has_value() && (*record)->isDarkMode)
                                           : std::nullopt;
    if (readCopy(m_copyPath) == row)
        return;
    QSettings copy(m_copyPath, QSettings::IniFormat);
    if (row)
        copy.setValue(kDarkModeKey, *row ? QStringLiteral("true") : QStringLiteral("false"));
    else
        copy.remove(kDarkModeKey);
    copy.sync();
}
