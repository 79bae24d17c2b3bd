#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AccessCodeNotifier;
class Navigator;
class ToastService;
class TranslationLookup;

// The unlock page: the stored user shown above the code field, checking a typed code,
// the shake of a wrong code, and the way out to another account.
class UnlockViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool codeHidden READ codeHidden WRITE setCodeHidden NOTIFY codeHiddenChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Empty while unknown.
    Q_PROPERTY(QString username READ username NOTIFY userChanged)
    Q_PROPERTY(QString email READ email NOTIFY userChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)

public:
    struct Services {
        AccessCodeNotifier* session = nullptr;
        Navigator* navigator = nullptr;
        ToastService* toasts = nullptr;
        // The texts of the error toasts; French without it.
        TranslationLookup* translations = nullptr;
    };

    explicit UnlockViewModel(QObject* parent = nullptr);
    explicit UnlockViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services) { m_services = services; }

    QString code() const { return m_code; }
    void setCode(const QString& code);
    bool codeHidden() const { return m_codeHidden; }
    void setCodeHidden(bool hidden);
    bool busy() const { return m_busy; }
    QString username() const { return m_username; }
    QString email() const { return m_email; }
    bool hasUser() const { return !m_username.isEmpty() || !m_email.isEmpty(); }

    // Loads the stored user's name and e-mail (the page calls it when it opens).
    Q_INVOKABLE void load();
    // Checks the typed code: the main shell on success; otherwise a shake, an emptied
    // field and an error toast.
    Q_INVOKABLE void unlock();
    // Forgets the session (after the user confirmed) and ends on the login page.
    Q_INVOKABLE void useAnotherAccount();

    // Horizontal offset of the card `progress` (0 to 1) into the 500 ms shake: a swing
    // that changes side every twentieth and grows along the elastic-in curve to 10.
    Q_INVOKABLE static double shakeOffset(double progress);

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override { load(); }

signals:
    void codeChanged();
    void codeHiddenChanged();
    void busyChanged();
    void userChanged();
    // A wrong code: the page starts its shake from the beginning.
    void shakeRequested();

private:
    void setBusy(bool busy);
    QString text(const QString& key, const QString& fallback) const;

    Services m_services;

    QString m_code;
    bool m_codeHidden = true;
    bool m_busy = false;
    QString m_username;
    QString m_email;
};
