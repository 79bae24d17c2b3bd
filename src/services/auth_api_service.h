#pragma once

#include "services/sign_in.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>

class HttpExchange;

// Sends the two authentication requests of the REST server and reads each reply into a
// SignIn. It keeps nothing: the session state stores the token of a successful reply.
// Every call completes, never with an exception: a failed exchange or an unreadable reply
// fails with "Erreur de connexion au serveur: " followed by a description of the failure, a
// refusal with the server's message (see sign_in.h).
class AuthApiService : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(const Result<SignIn>&)>;
    // A registration also completes with the messages of the fields a refusal names.
    using RegistrationCompletion = std::function<void(const Result<SignIn>&, const FieldErrors&)>;

    AuthApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent = nullptr);

    // Requests sent from now on go to this server.
    void setServerBaseUrl(const QUrl& serverBaseUrl) { m_serverBaseUrl = serverBaseUrl; }

    // POST /auth/register with `name`, `email`, `password`, `password_confirmation`.
    // (The server calls it "register", a reserved word in C++.)
    void registerAccount(const QString& email, const QString& name, const QString& password,
                         const QString& passwordConfirmation, QObject* context, RegistrationCompletion done);
    // POST /auth/login with `email`, `password`.
    void login(const QString& email, const QString& password, QObject* context, Completion done);

private:
    using Handler = std::function<void(const Result<HttpResponse>&)>;
    void post(const QString& path, const QByteArray& body, QObject* context, Handler handle);

    HttpExchange* m_http;
    QUrl m_serverBaseUrl;
};
