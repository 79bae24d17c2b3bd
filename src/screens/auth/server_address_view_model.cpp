/*
 * Checks a typed server address, probes it and saves it, signing out first when a session is open.
 * submit() passes an accepted address to save(), which decides whether a sign-out is needed, and
 * store() does the writing. The checking flag covers the probe and the sign-out, and keeps
 * submit() from starting again meanwhile. m_problem and m_unreachable together remember that the
 * user has been warned about an address.
 */
#include "screens/auth/server_address_view_model.h"

#include "core/view_model_binders.h"
#include "providers/access_code_notifier.h"
#include "providers/server_address_notifier.h"
#include "providers/translation_lookup.h"
#include "services/server_url.h"
#include "shell/toast_service.h"

ServerAddressViewModel::ServerAddressViewModel(QObject* parent) : QObject(parent) {}

ServerAddressViewModel::ServerAddressViewModel(Services services, QObject* parent) : QObject(parent)
{
    // Goes through setServices() so that the signals get connected and the field is filled.
    setServices(services);
}

void ServerAddressViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void ServerAddressViewModel::setServices(Services services)
{
    m_services = services;
    // currentAddress() and signedIn() read the services directly, so the services' own signals are
    // forwarded as their change signals.
    if (m_services.server)
        connect(m_services.server, &ServerAddressNotifier::addressChanged, this,
                &ServerAddressViewModel::currentAddressChanged);
    if (m_services.session)
        connect(m_services.session, &AccessCodeNotifier::stateChanged, this,
                &ServerAddressViewModel::signedInChanged);
    reset();
}

void ServerAddressViewModel::setAddress(const QString& address)
{
    if (m_address == address)
        return;
    m_address = address;
    emit addressChanged();
    // A message about the previous text no longer applies.
    setProblem(Problem::None);
}

QString ServerAddressViewModel::currentAddress() const
{
    return m_services.server ? m_services.server->addressText() : QString();
}

bool ServerAddressViewModel::signedIn() const
{
    return m_services.session && m_services.session->isLoggedInToApi();
}

void ServerAddressViewModel::reset()
{
    setAddress(currentAddress());
    // Needed even after setAddress(), which returns early and keeps the problem when the text is
    // unchanged.
    setProblem(Problem::None);
    m_unreachable.clear();
}

void ServerAddressViewModel::submit()
{
    if (m_checking || !m_services.server || !m_services.probe)
        return;
    const std::optional<QUrl> address = parseServerUrl(m_address);
    if (!address) {
        setProblem(Problem::InvalidAddress);
        return;
    }
    // The second submit skips the probe. Any edit resets the problem in setAddress(), so typing
    // another address and then the first one again leads to a new probe.
    if (m_problem == Problem::Unreachable && *address == m_unreachable) {
        save(*address);
        return;
    }
    setProblem(Problem::None);
    setChecking(true);
    // The probed address is captured, since the field can be edited before the outcome arrives.
    m_services.probe->probe(*address, this, [this, address = *address](ServerProbe::Outcome outcome) {
        // Lowered before save(), which may raise it again for the sign-out; lowering it afterwards
        // would end that second wait too early.
        setChecking(false);
        switch (outcome) {
        case ServerProbe::Outcome::Plenora:
            save(address);
            break;
        case ServerProbe::Outcome::Unreachable:
            m_unreachable = address;
            setProblem(Problem::Unreachable);
            break;
        case ServerProbe::Outcome::NotPlenora:
            setProblem(Problem::NotPlenora);
            break;
        }
    });
}

void ServerAddressViewModel::save(const QUrl& address)
{
    // Submitting the address already in use closes the dialog without signing out or writing.
    if (address == m_services.server->address()) {
        emit saved();
        return;
    }
    if (!signedIn()) {
        store(address);
        return;
    }
    setChecking(true);
    // The address is written only in the callback, once the sign-out has finished.
    m_services.session->logoutCompletely(this, [this, address] {
        setChecking(false);
        store(address);
    });
}

void ServerAddressViewModel::store(const QUrl& address)
{
    // A failed write keeps the dialog open: saved() is not emitted and no success toast appears.
    if (!m_services.server->setAddress(address).ok()) {
        setProblem(Problem::NotSaved);
        return;
    }
    m_unreachable.clear();
    setProblem(Problem::None);
    if (m_services.toasts) {
        const QString fallback = QStringLiteral("Adresse du serveur enregistrée");
        m_services.toasts->success(m_services.translations
                                       ? m_services.translations->t(u"server_saved", fallback)
                                       : fallback);
    }
    emit saved();
}

void ServerAddressViewModel::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

void ServerAddressViewModel::setProblem(Problem problem)
{
    if (m_problem == problem)
        return;
    m_problem = problem;
    emit problemChanged();
}
