#include "services/auth_api_service.h"

#include "services/http_exchange.h"
#include "services/json_members.h"
#include "services/server_address.h"

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QByteArray jsonText(const Json& body)
{
    return QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

AuthApiService::AuthApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent)
    : QObject(parent), m_http(http), m_serverBaseUrl(std::move(serverBaseUrl))
{
}

void AuthApiService::registerAccount(const QString& email, const QString& name, const QString& password,
                                     const QString& passwordConfirmation, QObject* context,
                                     RegistrationCompletion done)
{
    Json body = Json::object();
    body["name"] = utf8(name);
    body["email"] = utf8(email);
    body["password"] = utf8(password);
    body["password_confirmation"] = utf8(passwordConfirmation);
    post(QStringLiteral("/auth/register"), jsonText(body), context,
         [done = std::move(done)](const Result<HttpResponse>& exchanged) {
             done(readRegistrationReply(exchanged), readFieldErrors(exchanged));
         });
}

void AuthApiService::login(const QString& email, const QString& password, QObject* context, Completion done)
{
    Json body = Json::object();
    body["email"] = utf8(email);
    body["password"] = utf8(password);
    post(QStringLiteral("/auth/login"), jsonText(body), context,
         [done = std::move(done)](const Result<HttpResponse>& exchanged) { done(readLoginReply(exchanged)); });
}

void AuthApiService::post(const QString& path, const QByteArray& body, QObject* context, Handler handle)
{
    HttpRequest request;
    request.method = "POST";
    request.url = serverApiUrl(m_serverBaseUrl, path);
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    request.body = body;
    m_http->send(request, context, std::move(handle));
}
