#include "auth_routes.h"

#include "access_token.h"
#include "api_error.h"
#include "field_validator.h"
#include "resource_json.h"

namespace plenora::server {

namespace {

constexpr int minimumPasswordLength = 8;
const char* const emailTaken = "Cette adresse e-mail est déjà utilisée.";

} // namespace

void AuthRoutes::install(RouteTable& routes)
{
    routes.publicPost("/api/auth/register", [this](const httplib::Request& request) { return registerUser(request); });
    routes.publicPost("/api/auth/login", [this](const httplib::Request& request) { return login(request); });
}

Reply AuthRoutes::registerUser(const httplib::Request& request)
{
    const auto body = RequestBody::parse(request.body);
    FieldValidator fields(body);
    const auto name = fields.name("name", true);
    const auto email = fields.email("email");
    const auto password = fields.password("password", minimumPasswordLength);
    const auto confirmation = body.text("password_confirmation");
    if (!confirmation)
        fields.addError("password_confirmation", "Ce champ est obligatoire.");
    else if (password && *confirmation != *password)
        fields.addError("password_confirmation", "La confirmation ne correspond pas au mot de passe.");
    if (email && m_accounts.credentialsByEmail(*email))
        fields.addError("email", emailTaken);
    fields.throwIfInvalid();

    const auto user = m_accounts.createUser(NewUser{*name, *email, m_hasher.hash(*password)});
    if (!user) {
        // Registered by another request between the check above and this one.
        fields.addError("email", emailTaken);
        fields.throwIfInvalid();
    }
    return Reply{201, "Compte créé avec succès.", session(*user)};
}

Reply AuthRoutes::login(const httplib::Request& request)
{
    const auto body = RequestBody::parse(request.body);
    FieldValidator fields(body);
    const auto email = fields.requiredText("email");
    const auto password = fields.requiredText("password");
    fields.throwIfInvalid();

    const auto credentials = m_accounts.credentialsByEmail(FieldValidator::normalizedEmail(*email));
    if (!credentials) {
        m_hasher.verifyAgainstNothing(*password);
        throw ApiError::unauthorized("Adresse e-mail ou mot de passe incorrect.");
    }
    if (!m_hasher.verify(credentials->passwordHash, *password))
        throw ApiError::unauthorized("Adresse e-mail ou mot de passe incorrect.");
    return Reply{200, "Connexion réussie.", session(credentials->user)};
}

nlohmann::ordered_json AuthRoutes::session(const User& user)
{
    const std::string token = AccessToken::generate();
    m_accounts.addAccessToken(user.id, AccessToken::digest(token));
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["user"] = resource_json::user(user);
    data["token"] = token;
    return data;
}

} // namespace plenora::server
