/*
 * Produces the stored settings row, inserting the defaults when there is none, and writes changes
 * back to it. Both paths first obtain the database through DatabaseProvider and continue in
 * callbacks. A successful write invalidates the settings provider, as does an invalidated
 * database, so that the row is fetched again.
 */
#include "providers/settings_provider.h"

#include "data/dao/settings_dao.h"
#include "data/database/app_database.h"

namespace DbSettings {

std::unique_ptr<AppSettingsProvider> makeAppSettingsProvider(DatabaseProvider& database, QObject* owner)
{
    auto provider = std::make_unique<AppSettingsProvider>([&database, owner](AppSettingsProvider::Completion done) {
        database.read(owner, [owner, done](const Result<std::shared_ptr<AppDatabase>>& opened) {
            if (!opened) {
                done(Error{opened.error()});
                return;
            }
            const std::shared_ptr<AppDatabase> db = opened.value();
            db->settingsDao().getSettings(owner, [db, owner, done](Result<std::optional<AppSettings>> stored) {
                // An error and an existing row both pass through unchanged; only a successful read
                // that found no row goes on to the insert.
                if (!stored || stored.value()) {
                    done(std::move(stored));
                    return;
                }
                const AppSettings defaults = AppSettings::defaultSettings();
                db->settingsDao().insertSettings(defaults, owner, [defaults, done](Result<qint64> inserted) {
                    if (!inserted)
                        done(Error{inserted.error()});
                    else
                        done(std::optional<AppSettings>(defaults));
                });
            });
        });
    });
    QObject::connect(&database, &AsyncProviderBase::invalidated, provider.get(), &AsyncProviderBase::invalidate);
    return provider;
}

AppSettingsNotifier::AppSettingsNotifier(DatabaseProvider& database, AppSettingsProvider& settings, QObject* parent)
    : QObject(parent), m_database(database), m_settings(settings)
{
}

void AppSettingsNotifier::updateSettings(const AppSettings& settings)
{
    // The first write of an overlapping group clears the failure left by the group before. A later
    // one must not, or it would hide a failure within its own group.
    if (m_pendingWrites++ == 0)
        m_failure.reset();
    setState({AppSettingsWriteState::Status::Busy, QString()});
    m_database.read(this, [this, settings](const Result<std::shared_ptr<AppDatabase>>& opened) {
        if (!opened) {
            finishOne(opened.error());
            return;
        }
        opened.value()->settingsDao().updateSettings(settings, this, [this](Result<void> written) {
            if (!written) {
                finishOne(written.error());
                return;
            }
            // Invalidated before the state can turn Done, so a slot on stateChanged finds the
            // reload already requested.
            m_settings.invalidate();
            finishOne(std::nullopt);
        });
    });
}

void AppSettingsNotifier::finishOne(std::optional<QString> failure)
{
    if (failure)
        m_failure = std::move(failure);
    // With two writes under way the counter goes 2, 1, 0: the first to end records its failure, if
    // it has one, and the second reports for both, as Failed even if it succeeded itself.
    if (--m_pendingWrites > 0)
        return;
    if (m_failure)
        setState({AppSettingsWriteState::Status::Failed, *m_failure});
    else
        setState({AppSettingsWriteState::Status::Done, QString()});
}

void AppSettingsNotifier::setState(AppSettingsWriteState next)
{
    if (next == m_state)
        return;
    const AppSettingsWriteState previous = std::exchange(m_state, std::move(next));
    emit stateChanged(previous, m_state);
}

} // namespace DbSettings
