#pragma once

#include "services/auth_result.h"

#include <QObject>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>

class HttpExchange;

// Sends the two authentication requests of the REST server and turns each reply into an
// AuthResult. It keeps nothing: the session state stores the token of a successful reply.
// Every call completes with an AuthResult, never with an error: a failed exchange or an
// unreadable reply gives success false and "Erreur de connexion au serveur: " followed by a
// description of the failure.
class AuthApiService : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(const AuthResult&)>;

    AuthApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent = nullptr);

    // Requests sent from now on go to this server.
    void setServerBaseUrl(const QUrl& serverBaseUrl) { m_serverBaseUrl = serverBaseUrl; }

    // POST /auth/register with `name`, `email`, `password`, `password_confirmation`.
    // (The server calls it "register", a reserved word in C++.)
    void registerAccount(const QString& email, const QString& name, const QString& password,
                         const QString& passwordConfirmation, QObject* context, Completion done);
    // POST /auth/login with `email`, `password`.
    void login(const QString& email, const QString& password, QObject* context, Completion done);

private:
    void post(const QString& path, const nlohmann::ordered_json& body, QObject* context, Completion done);

    HttpExchange* m_http;
    QUrl m_serverBaseUrl;
};
