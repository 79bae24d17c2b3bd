#include "modern_nav_bar_view_model.h"

#include "app/app_context.h"
#include "db_settings_watch.h"
#include "providers/access_code_notifier.h"
#include "providers/app_settings_prefs_provider.h"
#include "user_identity.h"

#include <QQmlEngine>

ModernNavBarViewModel::ModernNavBarViewModel(QObject* parent) : QObject(parent) {}

void ModernNavBarViewModel::classBegin()
{
    if (AppContext* context = AppContext::of(qmlEngine(this)))
        attach(*context);
}

void ModernNavBarViewModel::attach(AppContext& context)
{
    AccessCodeNotifier* session = context.accessCodeProvider();
    session->getUserInfo(this, [this](const UserInfo& user) {
        setSessionUser(user.username.value_or(QString()), user.email.value_or(QString()));
    });
    watchDbSettings(*context.dbAppSettingsProvider(), this, [this](const std::optional<AppSettings>& record) {
        if (record)
            setSettingsRecord(SettingsRecord{quint32(record->primaryColor), record->logoPath.value_or(QString())});
        else
            setSettingsRecord(std::nullopt);
    });
    PrefsSettings::AppSettingsNotifier* settings = context.appSettingsPrefsProvider();
    setDisplayUsername(settings->state().displayUsernameOrEmpty());
    connect(settings, &PrefsSettings::AppSettingsNotifier::stateChanged, this,
            [this](const PrefsSettings::AppSettingsState&, const PrefsSettings::AppSettingsState& next) {
                setDisplayUsername(next.displayUsernameOrEmpty());
            });
}

void ModernNavBarViewModel::setSettingsRecord(const std::optional<SettingsRecord>& record)
{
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
    return UserIdentity::avatarLetter(userName());
}
