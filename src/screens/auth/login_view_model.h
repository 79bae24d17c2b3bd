#pragma once

#include "screens/auth/login_field_errors.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QMap>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AccessCodeNotifier;
class AuthApiService;
class Navigator;
class ToastService;
struct SignIn;

// The login and registration page: two modes on two tabs sharing four fields, the checks
// before any request, the request to the server, the storing of the session and the move to
// the main shell. Every problem ends in an error toast; the fields keep what was typed.
class LoginViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool registerMode READ registerMode WRITE setRegisterMode NOTIFY registerModeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool confirmationHidden READ confirmationHidden WRITE setConfirmationHidden NOTIFY
                   confirmationHiddenChanged)
    // The problem of each field, shown under it.
    Q_PROPERTY(LoginFieldErrors fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged)

public:
    struct Services {
        AccessCodeNotifier* session = nullptr;
        AuthApiService* auth = nullptr;
        Navigator* navigator = nullptr;
        ToastService* toasts = nullptr;
    };

    explicit LoginViewModel(QObject* parent = nullptr);
    explicit LoginViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services) { m_services = services; }

    bool registerMode() const { return m_registerMode; }
    void setRegisterMode(bool registerMode);
    bool busy() const { return m_busy; }
    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString username() const { return m_username; }
    void setUsername(const QString& username);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString& confirmation);
    bool passwordHidden() const { return m_passwordHidden; }
    void setPasswordHidden(bool hidden);
    bool confirmationHidden() const { return m_confirmationHidden; }
    void setConfirmationHidden(bool hidden);
    LoginFieldErrors fieldErrors() const { return m_fieldErrors; }

    // Registration asks for longer passwords than the unlock code needs, as the server does.
    static constexpr int kMinimumRegistrationPasswordLength = 8;

    // Checks the fields, then logs in or registers according to the mode.
    Q_INVOKABLE void submit();

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void registerModeChanged();
    void busyChanged();
    void emailChanged();
    void usernameChanged();
    void passwordChanged();
    void confirmationChanged();
    void passwordHiddenChanged();
    void confirmationHiddenChanged();
    void fieldErrorsChanged();

private:
    void logIn(const QString& email, const QString& password);
    void registerAccount(const QString& email, const QString& password);
    // Stores the session of an accepted request and moves on to the main shell.
    void storeSession(const SignIn& signIn, const QString& email, const QString& password,
                      const QString& username, const QString& successMessage);
    void fail(const QString& message);
    // The toast, and the message under `field` as well.
    void failOnField(LoginFieldErrors::Field field, const QString& message);
    // The server's messages by field, under the fields they name.
    void showServerFieldErrors(const QMap<QString, QString>& serverFields);
    void setFieldErrors(const LoginFieldErrors& errors);
    void clearFieldError(LoginFieldErrors::Field field);
    void setBusy(bool busy);

    Services m_services;

    bool m_registerMode = false;
    bool m_busy = false;
    QString m_email;
    QString m_username;
    QString m_password;
    QString m_confirmation;
    bool m_passwordHidden = true;
    bool m_confirmationHidden = true;
    LoginFieldErrors m_fieldErrors;
};
