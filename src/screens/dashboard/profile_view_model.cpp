/*
 * Shows the account's identity and runs the form that changes the access code. The identity
 * combines the settings' display name with the session's stored user, each arriving through its
 * own setter. save checks the fields, raises m_busy and starts the change; finishSave receives the
 * outcome and lowers it again. In between, both save and cancel are refused.
 */
#include "screens/dashboard/profile_view_model.h"

#include "core/view_model_binders.h"
#include "core/user_identity.h"
#include "providers/access_code_notifier.h"
#include "providers/app_settings_prefs_provider.h"

// The returned function keeps the bare session pointer, so the session has to outlive every use of
// it.
ProfileViewModel::ChangeCode ProfileViewModel::changeCodeOf(AccessCodeNotifier* session)
{
    return [session](const QString& current, const QString& next, QObject* context, ChangeCodeDone done) {
        // The session answers with a plain bool, wrapped here as a result: false therefore reaches
        // finishSave as a wrong current code, not as a failed call.
        session->changeCode(current, next, context, [done = std::move(done)](bool changed) { done(changed); });
    };
}

ProfileViewModel::ProfileViewModel(QObject* parent) : QObject(parent) {}

ProfileViewModel::ProfileViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(std::move(services));
}

void ProfileViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void ProfileViewModel::setServices(Services services)
{
    m_services = std::move(services);
    if (AccessCodeNotifier* session = m_services.session) {
        // A missing user name or email becomes an empty string, which email() later shows as "Non
        // défini".
        session->getUserInfo(this, [this](const UserInfo& user) {
            setSessionUser(user.username.value_or(QString()), user.email.value_or(QString()));
        });
    }
    if (PrefsSettings::AppSettingsNotifier* settings = m_services.settings) {
        // The present state is read once by hand, because the signal connected next reports only
        // later changes.
        setDisplayUsername(settings->state().displayUsernameOrEmpty());
        connect(settings, &PrefsSettings::AppSettingsNotifier::stateChanged, this,
                [this](const PrefsSettings::AppSettingsState&, const PrefsSettings::AppSettingsState& next) {
                    setDisplayUsername(next.displayUsernameOrEmpty());
                });
    }
}

void ProfileViewModel::setDisplayUsername(const QString& name)
{
    if (name == m_displayUsername)
        return;
    m_displayUsername = name;
    emit identityChanged();
}

void ProfileViewModel::setSessionUser(const QString& username, const QString& email)
{
    // Name and email are compared and stored together, so a new user causes one signal and no mix
    // of two users.
    if (username == m_sessionUsername && email == m_sessionEmail)
        return;
    m_sessionUsername = username;
    m_sessionEmail = email;
    emit identityChanged();
}

QString ProfileViewModel::userName() const
{
    return UserIdentity::displayName(m_displayUsername, m_sessionUsername);
}

QString ProfileViewModel::email() const
{
    return m_sessionEmail.isEmpty() ? QStringLiteral("Non défini") : m_sessionEmail;
}

QString ProfileViewModel::avatarLetter() const
{
    // Derived from the name actually shown, so letter and name cannot disagree.
    return UserIdentity::avatarLetter(userName());
}

void ProfileViewModel::setCurrentCode(const QString& code)
{
    // Storing the same text again emits nothing, which keeps a two-way binding from circling. The
    // other two field setters do likewise.
    if (code == m_currentCode)
        return;
    m_currentCode = code;
    emit fieldsChanged();
}

void ProfileViewModel::setNewCode(const QString& code)
{
    if (code == m_newCode)
        return;
    m_newCode = code;
    emit fieldsChanged();
}

void ProfileViewModel::setConfirmCode(const QString& code)
{
    if (code == m_confirmCode)
        return;
    m_confirmCode = code;
    emit fieldsChanged();
}

void ProfileViewModel::openForm()
{
    if (m_formOpen)
        return;
    m_formOpen = true;
    emit formChanged();
}

void ProfileViewModel::cancel()
{
    // A running change cannot be called back, and finishSave still has to decide whether the form
    // closes.
    if (m_busy)
        return;
    m_formOpen = false;
    m_errorMessage.clear();
    clearFields();
    emit formChanged();
}

void ProfileViewModel::save()
{
    if (m_busy || !m_formOpen)
        return;
    // Both messages are cleared first, so the outcome of an earlier attempt does not stand beside
    // the new one.
    m_errorMessage.clear();
    m_successMessage.clear();
    // The first failed check decides the message: a new code "123" reports the length even if the
    // confirmation differs too.
    if (m_currentCode.isEmpty())
        m_errorMessage = QStringLiteral("Veuillez entrer votre code actuel");
    else if (m_newCode.size() < kMinimumCodeLength)
        m_errorMessage = QStringLiteral("Le nouveau code doit avoir au moins 4 caractères");
    else if (m_confirmCode != m_newCode)
        m_errorMessage = QStringLiteral("Les codes ne correspondent pas");
    // Also stops when no change function is set, since calling an empty std::function throws.
    if (!m_errorMessage.isEmpty() || !m_services.changeCode) {
        emit formChanged();
        return;
    }
    // Raised before the call because the change may complete at once; raised afterwards, it would
    // stay on for good.
    m_busy = true;
    emit formChanged();
    m_services.changeCode(m_currentCode, m_newCode, this, [this](Result<bool> changed) { finishSave(changed); });
}

void ProfileViewModel::finishSave(const Result<bool>& changed)
{
    // Success has to be tested before value() is read. A failed call and a refused code both leave
    // the form open with its fields, so the user can correct them.
    if (!changed.ok()) {
        m_errorMessage = QStringLiteral("Erreur lors du changement de code");
    } else if (changed.value()) {
        m_successMessage = QStringLiteral("Code changé avec succès !");
        m_formOpen = false;
        clearFields();
    } else {
        m_errorMessage = QStringLiteral("Code actuel incorrect");
    }
    m_busy = false;
    emit formChanged();
}

void ProfileViewModel::clearFields()
{
    // The three fields are emptied under a single signal, and none is sent if they were already
    // empty.
    if (m_currentCode.isEmpty() && m_newCode.isEmpty() && m_confirmCode.isEmpty())
        return;
    m_currentCode.clear();
    m_newCode.clear();
    m_confirmCode.clear();
    emit fieldsChanged();
}
