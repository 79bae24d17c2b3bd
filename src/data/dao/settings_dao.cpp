/*
 * Reads and writes the single settings row, which the query finds by the fixed id 1. Writes go to
 * whatever id the record carries, so a record with another id would be stored where select never
 * looks. Inserting, updating and writing over are separate operations: the first fails on an
 * existing row, the second leaves a missing row missing, and writeOver tries the update and falls
 * back to the insert.
 */
#include "data/dao/settings_dao.h"

#include "data/dao/record_statements.h"

namespace {
constexpr char kSelect[] = "SELECT * FROM AppSettings WHERE id = 1";
constexpr char kInsert[] =
    "INSERT OR ABORT INTO `AppSettings` (`id`, `primaryColor`, `secondaryColor`, `accentColor`, `appBarColor`, "
    "`cardColor`, `backgroundImagePath`, `logoPath`, `loginBackgroundImagePath`, `loginLogoVariant`, `username`, "
    "`fontFamily`, `locale`, `isDarkMode`, `cardStyle`, `elementSize`, `isZuvoLikeMode`) VALUES (:id, :primaryColor, "
    ":secondaryColor, :accentColor, :appBarColor, :cardColor, :backgroundImagePath, :logoPath, "
    ":loginBackgroundImagePath, :loginLogoVariant, :username, :fontFamily, :locale, :isDarkMode, :cardStyle, "
    ":elementSize, :isZuvoLikeMode)";
// Takes the same 17 named parameters as the insert, so one bindTo serves both statements. The name
// :id appears twice but is a single SQLite parameter, so binding it once fills both the SET and
// the WHERE.
constexpr char kUpdate[] =
    "UPDATE OR ABORT `AppSettings` SET `id` = :id, `primaryColor` = :primaryColor, `secondaryColor` = :secondaryColor, "
    "`accentColor` = :accentColor, `appBarColor` = :appBarColor, `cardColor` = :cardColor, "
    "`backgroundImagePath` = :backgroundImagePath, `logoPath` = :logoPath, "
    "`loginBackgroundImagePath` = :loginBackgroundImagePath, `loginLogoVariant` = :loginLogoVariant, "
    "`username` = :username, `fontFamily` = :fontFamily, `locale` = :locale, `isDarkMode` = :isDarkMode, "
    "`cardStyle` = :cardStyle, `elementSize` = :elementSize, `isZuvoLikeMode` = :isZuvoLikeMode WHERE `id` = :id";
} // namespace

const char* SettingsDao::selectSql()
{
    return kSelect;
}

Result<std::optional<AppSettings>> SettingsDao::select(LocalSqliteConnection& connection)
{
    return RecordStatements::selectOne<AppSettings>(connection, kSelect, QStringLiteral("AppSettings"));
}

Result<void> SettingsDao::writeOver(LocalSqliteConnection& connection, const AppSettings& settings)
{
    // write returns the last inserted row id, which an UPDATE doesn't set, so only its success is
    // used here.
    const Result<qint64> updated = RecordStatements::write(connection, kUpdate, settings);
    if (!updated)
        return Error{updated.error()};
    // SQLite counts the rows an UPDATE matches even when their values stay the same, so 0 means
    // the row doesn't exist. With id 1 in an empty table the count is 0 and the insert below runs;
    // with the row present it is 1 and the work ends here. The count belongs to the latest write,
    // so it must be read before another one runs.
    if (connection.changes() > 0)
        return {};
    const Result<qint64> inserted = RecordStatements::write(connection, kInsert, settings);
    if (!inserted)
        return Error{inserted.error()};
    return {};
}

void SettingsDao::getSettings(QObject* context, DatabaseConnection::Completion<std::optional<AppSettings>> done) const
{
    m_connection.run<std::optional<AppSettings>>(context, &SettingsDao::select, std::move(done));
}

void SettingsDao::insertSettings(const AppSettings& settings, QObject* context,
                                 DatabaseConnection::Completion<qint64> done) const
{
    m_connection.run<qint64>(
        context, [settings](LocalSqliteConnection& connection) { return RecordStatements::write(connection, kInsert, settings); },
        std::move(done));
}

void SettingsDao::updateSettings(const AppSettings& settings, QObject* context,
                                 DatabaseConnection::Completion<void> done) const
{
    // The explicit return type is needed because the lambda returns both an Error and an empty
    // braced value, from which no common type can be deduced.
    m_connection.run<void>(
        context,
        [settings](LocalSqliteConnection& connection) -> Result<void> {
            const Result<qint64> written = RecordStatements::write(connection, kUpdate, settings);
            if (!written)
                return Error{written.error()};
            return {};
        },
        std::move(done));
}
