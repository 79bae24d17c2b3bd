#include "app/rejected_session_handler.h"

#include "providers/access_code_notifier.h"
#include "providers/translation_lookup.h"
#include "services/project_api_service.h"
#include "shell/toast_service.h"

namespace {

const QString kMessageKey = QStringLiteral("session_expired");
const QString kMessage = QStringLiteral("Votre session a expiré. Veuillez vous reconnecter.");

} // namespace

RejectedSessionHandler::RejectedSessionHandler(ProjectApiService& api, AccessCodeNotifier& session,
                                               ToastService& toasts, TranslationLookup* translations,
                                               QObject* parent)
    : QObject(parent), m_session(&session), m_toasts(&toasts), m_translations(translations)
{
    connect(&api, &ProjectApiService::sessionRejected, this, &RejectedSessionHandler::onSessionRejected);
    connect(&session, &AccessCodeNotifier::stateChanged, this,
            [this](const AccessCodeState&, const AccessCodeState& next) {
                if (!next.isLoggedInToApi())
                    m_ending = false;
            });
}

void RejectedSessionHandler::onSessionRejected()
{
    if (m_ending || !m_session || !m_session->isLoggedInToApi())
        return;
    // Raised before the logout: a state change sent during that call lowers it again, and raising
    // it afterwards would mute refusals in the next session. With three refused requests, the
    // first gets here and the other two return above.
    m_ending = true;
    if (m_toasts)
        m_toasts->error(m_translations ? m_translations->t(kMessageKey, kMessage) : kMessage);
    m_session->logoutCompletely(nullptr, {});
}
