/*
 * Sends registration and login to the server as JSON and hands the caller an AuthResult. Both
 * public calls only build a body; post does the exchange and turns each kind of failure into an
 * error result with the same prefix, so the completion has a single shape to handle.
 */
#include "services/auth_api_service.h"

#include "services/http_exchange.h"
#include "services/server_address.h"

namespace {

const QString kFailurePrefix = QStringLiteral("Erreur de connexion au serveur: ");

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

AuthApiService::AuthApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent)
    : QObject(parent), m_http(http), m_serverBaseUrl(std::move(serverBaseUrl))
{
}

void AuthApiService::registerAccount(const QString& email, const QString& name, const QString& password,
                                     const QString& passwordConfirmation, QObject* context, Completion done)
{
    // An ordered object keeps its members in the order they are added below.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["name"] = utf8(name);
    body["email"] = utf8(email);
    body["password"] = utf8(password);
    body["password_confirmation"] = utf8(passwordConfirmation);
    post(QStringLiteral("/auth/register"), body, context, std::move(done));
}

void AuthApiService::login(const QString& email, const QString& password, QObject* context, Completion done)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["email"] = utf8(email);
    body["password"] = utf8(password);
    post(QStringLiteral("/auth/login"), body, context, std::move(done));
}

void AuthApiService::post(const QString& path, const nlohmann::ordered_json& body, QObject* context, Completion done)
{
    HttpRequest request;
    request.method = "POST";
    request.url = serverApiUrl(m_serverBaseUrl, path);
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // Written on one line without indentation. The replace handler substitutes invalid UTF-8,
    // where the library's default would throw.
    request.body = QByteArray::fromStdString(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // The completion is moved into the callback because the answer may arrive after this method
    // has returned. The service itself is not captured.
    m_http->send(request, context, [done = std::move(done)](Result<HttpResponse> exchanged) {
        if (!exchanged) {
            done(AuthResult::error(kFailurePrefix + exchanged.error()));
            return;
        }
        const Result<QJsonObject> reply = exchanged.value().jsonObject();
        if (!reply) {
            done(AuthResult::error(kFailurePrefix + reply.error()));
            return;
        }
        // The status code is not judged here but passed on with the object. A reply that is valid
        // JSON but cannot be read as an AuthResult ends as an error, like the two cases above.
        Result<AuthResult> result = AuthResult::fromJson(reply.value(), exchanged.value().statusCode);
        done(result ? std::move(result).value() : AuthResult::error(kFailurePrefix + result.error()));
    });
}
