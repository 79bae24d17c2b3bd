#include "screens/auth/unlock_view_model.h"

#include "shell/navigator.h"
#include "core/view_model_binders.h"
#include "providers/access_code_notifier.h"
#include "providers/translation_lookup.h"
#include "shell/toast_service.h"

#include <cmath>
#include <numbers>

namespace {

// The standard elastic-in easing curve with the given period.
double elasticIn(double t, double period)
{
    const double s = period / 4.0;
    const double u = t - 1.0;
    // With a period of 0.4, t = 1 gives -1 * sin(-pi/2) = 1, the full swing, and t = 0 gives about
    // -0.001, so the curve starts almost at rest.
    return -std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * std::numbers::pi) / period);
}

} // namespace

UnlockViewModel::UnlockViewModel(QObject* parent) : QObject(parent) {}

UnlockViewModel::UnlockViewModel(Services services, QObject* parent) : QObject(parent), m_services(services) {}

void UnlockViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void UnlockViewModel::setCode(const QString& code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

void UnlockViewModel::setCodeHidden(bool hidden)
{
    if (m_codeHidden == hidden)
        return;
    m_codeHidden = hidden;
    emit codeHiddenChanged();
}

void UnlockViewModel::load()
{
    if (!m_services.session)
        return;
    m_services.session->getUserInfo(this, [this](const UserInfo& info) {
        // Absent fields become empty texts, which is what hasUser() tests. Both are set before the
        // one signal they share.
        m_username = info.username.value_or(QString());
        m_email = info.email.value_or(QString());
        emit userChanged();
    });
}

void UnlockViewModel::unlock()
{
    if (!m_services.session)
        return;
    // An empty field is refused after trimming, but the code is compared exactly as typed,
    // like the password it was stored from.
    if (m_code.trimmed().isEmpty()) {
        if (m_services.toasts)
            m_services.toasts->error(
                text(QStringLiteral("enter_access_code"), QStringLiteral("Veuillez saisir votre code")));
        return;
    }
    setBusy(true);
    m_services.session->validateCode(m_code, this, [this](bool valid) {
        setBusy(false);
        if (valid) {
            // An earlier attempt's "Code incorrect" no longer holds.
            if (m_services.toasts && m_services.toasts->visible() && m_services.toasts->kind() == ToastService::Kind::Error)
                m_services.toasts->dismiss();
            if (m_services.navigator)
                m_services.navigator->replace(Routes::Dashboard);
            return;
        }
        emit shakeRequested();
        setCode(QString());
        if (m_services.toasts)
            m_services.toasts->error(text(QStringLiteral("invalid_access_code"), QStringLiteral("Code incorrect")));
    });
}

void UnlockViewModel::useAnotherAccount()
{
    if (!m_services.session)
        return;
    m_services.session->logoutCompletely(this, [this] {
        // The session listener has already made the login page the only page when the user
        // was logged in; otherwise this page gives way to it here.
        if (m_services.navigator && m_services.navigator->currentRoute() != Routes::Login)
            m_services.navigator->replace(Routes::Login);
    });
}

double UnlockViewModel::shakeOffset(double progress)
{
    const double t = std::clamp(progress, 0.0, 1.0);
    const double swing = 10.0 * elasticIn(t, 0.4);
    // The sign flips in every odd tenth, on top of the curve's own changes of sign. At 0.85 the
    // curve gives -0.25 and tenth 8 is even, so the offset is -2.5; at 0.95 it gives 0.5 and tenth
    // 9 is odd, so the offset is -5, on the same side. At 1 the offset is 10.
    const bool even = static_cast<int>(std::floor(10.0 * t)) % 2 == 0;
    return even ? swing : -swing;
}

void UnlockViewModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QString UnlockViewModel::text(const QString& key, const QString& fallback) const
{
    // Without a lookup the French fallback is shown as it stands.
    return m_services.translations ? m_services.translations->t(key, fallback) : fallback;
}
