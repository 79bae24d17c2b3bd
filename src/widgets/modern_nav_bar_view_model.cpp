/*
 * Gathers what the top bar shows from up to three services and caches it in members from which the
 * getters derive their values. setServices subscribes to whichever services are given; their
 * results arrive through setSessionUser, setSettingsRecord and setDisplayUsername, each of which
 * emits its change signal only when a stored value differs. A null service is skipped, so its part
 * keeps what it had.
 */
#include "widgets/modern_nav_bar_view_model.h"

#include "core/view_model_binders.h"
#include "core/user_identity.h"
#include "providers/access_code_notifier.h"
#include "providers/app_settings_prefs_provider.h"
#include "providers/db_settings_watch.h"

ModernNavBarViewModel::ModernNavBarViewModel(QObject* parent) : QObject(parent) {}

ModernNavBarViewModel::ModernNavBarViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

void ModernNavBarViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void ModernNavBarViewModel::setServices(Services services)
{
    if (services.session) {
        services.session->getUserInfo(this, [this](const UserInfo& user) {
            // A missing e-mail becomes an empty string, which email() replaces with the
            // placeholder.
            setSessionUser(user.username.value_or(QString()), user.email.value_or(QString()));
        });
    }
    if (services.record) {
        watchDbSettings(*services.record, this, [this](const std::optional<AppSettings>& record) {
            if (record)
                setSettingsRecord(SettingsRecord{quint32(record->primaryColor), record->logoPath.value_or(QString())});
            else
                setSettingsRecord(std::nullopt);
        });
    }
    if (PrefsSettings::AppSettingsNotifier* settings = services.settings) {
        // The current name is copied first, since stateChanged only reports later changes.
        setDisplayUsername(settings->state().displayUsernameOrEmpty());
        connect(settings, &PrefsSettings::AppSettingsNotifier::stateChanged, this,
                [this](const PrefsSettings::AppSettingsState&, const PrefsSettings::AppSettingsState& next) {
                    setDisplayUsername(next.displayUsernameOrEmpty());
                });
    }
}

void ModernNavBarViewModel::setSettingsRecord(const std::optional<SettingsRecord>& record)
{
    // Two absent records count as the same. Presence is compared first, so m_record is
    // dereferenced only when it holds a value.
    const bool same = record.has_value() == m_record.has_value()
                      && (!record || (record->primaryColor == m_record->primaryColor && record->logoPath == m_record->logoPath));
    if (same)
        return;
    m_record = record;
    emit settingsChanged();
}

void ModernNavBarViewModel::setDisplayUsername(const QString& name)
{
    if (name == m_displayUsername)
        return;
    m_displayUsername = name;
    emit identityChanged();
}

void ModernNavBarViewModel::setSessionUser(const QString& username, const QString& email)
{
    if (username == m_sessionUsername && email == m_sessionEmail)
        return;
    m_sessionUsername = username;
    m_sessionEmail = email;
    emit identityChanged();
}

QColor ModernNavBarViewModel::settingsAccent() const
{
    // The alpha byte counts: 0x80FF0000 gives a half-transparent red.
    return m_record ? QColor::fromRgba(m_record->primaryColor) : QColor();
}

QUrl ModernNavBarViewModel::logoSource() const
{
    if (!m_record || m_record->logoPath.isEmpty())
        return {};
    return QUrl::fromLocalFile(m_record->logoPath);
}

QString ModernNavBarViewModel::userName() const
{
    return UserIdentity::displayName(m_displayUsername, m_sessionUsername);
}

QString ModernNavBarViewModel::email() const
{
    return m_sessionEmail.isEmpty() ? kPlaceholderEmail : m_sessionEmail;
}

QString ModernNavBarViewModel::avatarLetter() const
{
    // Built on userName(), so the letter follows the name on display.
    return UserIdentity::avatarLetter(userName());
}
