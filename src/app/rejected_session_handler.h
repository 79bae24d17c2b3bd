#pragma once

#include <QObject>
#include <QPointer>

class AccessCodeNotifier;
class ProjectApiService;
class ToastService;
class TranslationLookup;

// Ends the session when the server refuses its token (revoked elsewhere, expired): says so
// in an error toast and logs out completely, which leaves the login page alone on the
// stack. Several refusals of the same session end it once.
class RejectedSessionHandler : public QObject {
    Q_OBJECT

public:
    // `translations` may be null: the message is then in French.
    RejectedSessionHandler(ProjectApiService& api, AccessCodeNotifier& session, ToastService& toasts,
                           TranslationLookup* translations, QObject* parent = nullptr);

private:
    void onSessionRejected();

    QPointer<AccessCodeNotifier> m_session;
    QPointer<ToastService> m_toasts;
    QPointer<TranslationLookup> m_translations;
    bool m_ending = false;
};
