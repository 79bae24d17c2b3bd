/*
 * Checks the typed fields, sends a login or registration request, stores the accepted session and
 * then opens the dashboard. submit() runs the checks common to both modes and hands over to
 * logIn() or registerAccount(), whose callbacks both end in storeSession(). The request and the
 * storing are asynchronous, and the busy flag stays up across both. Messages under the fields live
 * in one struct that is replaced as a whole through setFieldErrors().
 */
#include "screens/auth/login_view_model.h"

#include "shell/navigator.h"
#include "core/view_model_binders.h"
#include "providers/access_code_notifier.h"
#include "services/auth_api_service.h"
#include "shell/toast_service.h"

namespace {

// The name to show for the account: the server's when it sent one, else what comes before
// the first "@" of the e-mail.
QString displayName(const SignIn& signIn, const QString& email)
{
    // Only the part before the first "@" is kept: "ann@host" gives "ann", and a text without "@"
    // comes back whole.
    return signIn.userName.value_or(email.section(QLatin1Char('@'), 0, 0));
}

} // namespace

// All services are null after this constructor, and submit() does nothing until session and auth
// are set.
LoginViewModel::LoginViewModel(QObject* parent) : QObject(parent) {}

LoginViewModel::LoginViewModel(Services services, QObject* parent) : QObject(parent), m_services(services) {}

void LoginViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void LoginViewModel::setRegisterMode(bool registerMode)
{
    if (m_registerMode == registerMode)
        return;
    m_registerMode = registerMode;
    emit registerModeChanged();
}

void LoginViewModel::setEmail(const QString& email)
{
    if (m_email == email)
        return;
    m_email = email;
    // Only the edited field loses its message. This comes before the signal, so a handler of
    // emailChanged already sees the field without its error.
    clearFieldError(&LoginFieldErrors::email);
    emit emailChanged();
}

void LoginViewModel::setUsername(const QString& username)
{
    if (m_username == username)
        return;
    m_username = username;
    clearFieldError(&LoginFieldErrors::username);
    emit usernameChanged();
}

void LoginViewModel::setPassword(const QString& password)
{
    if (m_password == password)
        return;
    m_password = password;
    clearFieldError(&LoginFieldErrors::password);
    emit passwordChanged();
}

void LoginViewModel::setConfirmation(const QString& confirmation)
{
    if (m_confirmation == confirmation)
        return;
    m_confirmation = confirmation;
    clearFieldError(&LoginFieldErrors::confirmation);
    emit confirmationChanged();
}

void LoginViewModel::setPasswordHidden(bool hidden)
{
    if (m_passwordHidden == hidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}

void LoginViewModel::setConfirmationHidden(bool hidden)
{
    if (m_confirmationHidden == hidden)
        return;
    m_confirmationHidden = hidden;
    emit confirmationHiddenChanged();
}

void LoginViewModel::submit()
{
    // A second submit during a running request is ignored. The session is required up front
    // because an accepted sign-in has to be stored there.
    if (m_busy || !m_services.session || !m_services.auth)
        return;
    // Messages of the previous attempt go first. The checks below stop at the first failure, so
    // one field at most is marked by them.
    setFieldErrors({});
    const QString email = m_email.trimmed();
    if (email.isEmpty()) {
        failOnField(&LoginFieldErrors::email, QStringLiteral("Veuillez saisir un email"));
        return;
    }
    // The password doubles as the unlock code: taken exactly as typed.
    const QString password = m_password;
    if (password.isEmpty()) {
        failOnField(&LoginFieldErrors::password, QStringLiteral("Veuillez saisir un mot de passe"));
        return;
    }
    // The limit follows the mode: registering refuses 7 characters and accepts 8, while logging in
    // asks only for the length of an unlock code. The same number fills the message.
    const int minimumLength =
        m_registerMode ? kMinimumRegistrationPasswordLength : AccessCodeNotifier::kMinimumCodeLength;
    if (password.size() < minimumLength) {
        failOnField(&LoginFieldErrors::password,
                    QStringLiteral("Le mot de passe doit contenir au moins %1 caractères").arg(minimumLength));
        return;
    }
    if (m_registerMode)
        registerAccount(email, password);
    else
        logIn(email, password);
}

void LoginViewModel::logIn(const QString& email, const QString& password)
{
    // Raised before the call, so that the callback's setBusy(false) comes after it however soon
    // the answer arrives.
    setBusy(true);
    // E-mail and password are captured as copies: the user can edit the fields while the request
    // runs, and what gets stored must be what the server accepted.
    m_services.auth->login(email, password, this, [this, email, password](const Result<SignIn>& result) {
        if (!result) {
            setBusy(false);
            fail(result.error());
            return;
        }
        // The busy flag is left up here; storeSession() lowers it once the storing has ended.
        storeSession(result.value(), email, password, displayName(result.value(), email),
                     QStringLiteral("Connexion réussie !"));
    });
}

void LoginViewModel::registerAccount(const QString& email, const QString& password)
{
    // A name made of spaces alone counts as empty, and the trimmed name is the one sent and
    // stored.
    const QString username = m_username.trimmed();
    if (username.isEmpty()) {
        failOnField(&LoginFieldErrors::username, QStringLiteral("Veuillez saisir un pseudo"));
        return;
    }
    // Neither side is trimmed, so a trailing space in just one of them is a mismatch.
    if (m_confirmation != password) {
        failOnField(&LoginFieldErrors::confirmation, QStringLiteral("Les mots de passe ne correspondent pas"));
        return;
    }
    setBusy(true);
    m_services.auth->registerAccount(email, username, password, m_confirmation, this,
                            [this, email, password, username](const Result<SignIn>& result,
                                                              const FieldErrors& fieldErrors) {
                                if (!result) {
                                    setBusy(false);
                                    // The general message goes to the toast, then the messages by
                                    // field replace those under the fields.
                                    fail(result.error());
                                    showServerFieldErrors(fieldErrors);
                                    return;
                                }
                                // The name typed at registration is stored, whereas logIn()
                                // prefers the one sent by the server.
                                storeSession(result.value(), email, password, username,
                                             QStringLiteral("Inscription réussie !"));
                            });
}

void LoginViewModel::storeSession(const SignIn& signIn, const QString& email, const QString& password,
                                  const QString& username, const QString& successMessage)
{
    // Checked again because this runs in a later callback, and setServices() can have replaced the
    // services since submit().
    if (!m_services.session) {
        setBusy(false);
        return;
    }
    // Token, password, e-mail and username are all strings, so the compiler would not notice two
    // of them swapped.
    m_services.session->registerUser(signIn.token.value_or(QString()), password, email, username, this,
                            [this, successMessage](bool stored) {
                                setBusy(false);
                                // The server has accepted the request at this point, but without a
                                // stored session the page stays open and shows the error.
                                if (!stored) {
                                    fail(QStringLiteral("Erreur lors de la sauvegarde locale"));
                                    return;
                                }
                                if (m_services.toasts)
                                    m_services.toasts->success(successMessage);
                                if (m_services.navigator)
                                    m_services.navigator->replace(Routes::Dashboard);
                            });
}

void LoginViewModel::fail(const QString& message)
{
    if (m_services.toasts)
        m_services.toasts->error(message);
}

void LoginViewModel::failOnField(LoginFieldErrors::Field field, const QString& message)
{
    fail(message);
    // The change is made on a copy: setFieldErrors() compares with the current value, and editing
    // m_fieldErrors directly would make both equal and suppress the signal.
    LoginFieldErrors errors = m_fieldErrors;
    errors.*field = message;
    setFieldErrors(errors);
}

void LoginViewModel::showServerFieldErrors(const QMap<QString, QString>& serverFields)
{
    // The server's names of the fields, and the page's.
    static const std::pair<const char*, LoginFieldErrors::Field> fields[] = {
        {"email", &LoginFieldErrors::email},
        {"name", &LoginFieldErrors::username},
        {"password", &LoginFieldErrors::password},
        {"password_confirmation", &LoginFieldErrors::confirmation}};
    // Starts from an empty struct, so a field the server does not mention ends up without a
    // message. An answer naming only "name" fills username and leaves the other three empty; names
    // outside the table are ignored.
    LoginFieldErrors errors;
    for (const auto& [server, page] : fields)
        errors.*page = serverFields.value(QString::fromLatin1(server));
    setFieldErrors(errors);
}

void LoginViewModel::setFieldErrors(const LoginFieldErrors& errors)
{
    if (m_fieldErrors == errors)
        return;
    m_fieldErrors = errors;
    emit fieldErrorsChanged();
}

void LoginViewModel::clearFieldError(LoginFieldErrors::Field field)
{
    LoginFieldErrors errors = m_fieldErrors;
    (errors.*field).clear();
    setFieldErrors(errors);
}

void LoginViewModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
