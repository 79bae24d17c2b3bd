/*
 * Serves registration, sign-in and sign-out, turning a valid request into a stored account or
 * token. Registration and sign-in first ask the throttles whether the client must wait, then check
 * the fields and the account, and both end in session(), which issues the token. Failures leave as
 * ApiError or through the field validator, so a handler that returns has succeeded. The attempt
 * counts and tokens live in the store, not in this object.
 */
#include "auth_routes.h"

#include "access_token.h"
#include "api_error.h"
#include "field_validator.h"
#include "resource_json.h"

#include <algorithm>

namespace plenora::server {

namespace {

constexpr int minimumPasswordLength = 8;
const char* const emailTaken = "Cette adresse e-mail est déjà utilisée.";
const char* const wrongCredentials = "Adresse e-mail ou mot de passe incorrect.";

constexpr std::chrono::seconds throttleWindow = std::chrono::minutes(15);
constexpr int failedLoginLimit = 5;
constexpr int registrationLimit = 10;

// "Réessayez dans 3 minutes." with the wait rounded up to the minute.
std::string retryText(std::chrono::seconds wait)
{
    // Adding 59 before dividing rounds up: 60 s gives 119 / 60 = 1 minute, 61 s gives 120 / 60 =
    // 2.
    const auto minutes = (wait.count() + 59) / 60;
    return "Réessayez dans " + std::to_string(minutes) + (minutes > 1 ? " minutes." : " minute.");
}

} // namespace

// The three throttles share one attempt store, and the kind text keeps their counts apart.
// Changing a text leaves the attempts already recorded under the old one uncounted.
AuthRoutes::AuthRoutes(AccountStore& accounts, AttemptStore& attempts, PasswordHasher& hasher,
                       const ServerClock& clock, std::vector<std::string> trustedProxies, RevokedListener revoked)
    : m_accounts(accounts)
    , m_hasher(hasher)
    , m_failuresByEmail(attempts, "sign-in by e-mail", clock, failedLoginLimit, throttleWindow)
    , m_failuresByAddress(attempts, "sign-in by address", clock, failedLoginLimit, throttleWindow)
    , m_registrationsByAddress(attempts, "registration by address", clock, registrationLimit, throttleWindow)
    , m_trustedProxies(std::move(trustedProxies))
    , m_revoked(std::move(revoked))
{
}

// The handlers capture this, so the object must live as long as the routes can call them. Logout
// alone is registered as a route that needs a signed-in user.
void AuthRoutes::install(RouteTable& routes)
{
    routes.publicPost("/api/auth/register", [this](const HttpRequest& request) { return registerUser(request); });
    routes.publicPost("/api/auth/login", [this](const HttpRequest& request) { return login(request); });
    routes.post("/api/auth/logout", [this](const HttpRequest& request, const User&) { return logout(request); });
}

std::string AuthRoutes::clientAddress(const HttpRequest& request) const
{
    const std::string& peer = request.remote_addr;
    const auto headers = request.get_header_value_count("X-Forwarded-For");
    // The peer is compared as text, so a proxy must be listed exactly as the HTTP layer writes its
    // address.
    if (headers == 0 || std::find(m_trustedProxies.begin(), m_trustedProxies.end(), peer) == m_trustedProxies.end())
        return peer;
    // The balancer appends the address it saw to what the client sent: only the last
    // entry of the last header is its word.
    const std::string forwarded = request.get_header_value("X-Forwarded-For", headers - 1);
    const auto comma = forwarded.rfind(',');
    std::string client = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    // Blanks around the entry are cut: "a, b" gives " b", then "b". An entry of blanks only
    // becomes empty here, the next line then erases from npos + 1, which is 0, and the peer
    // address is used instead.
    client.erase(0, client.find_first_not_of(" \t"));
    client.erase(client.find_last_not_of(" \t") + 1);
    return client.empty() ? peer : client;
}

Reply AuthRoutes::registerUser(const HttpRequest& request)
{
    const std::string address = clientAddress(request);
    // Checked before the body is parsed, so a client over its limit costs neither validation nor a
    // password hash.
    if (const auto wait = m_registrationsByAddress.retryAfter(address))
        throw ApiError::tooManyRequests(
            "Trop de comptes créés depuis cette adresse. " + retryText(*wait), *wait);
    const auto body = RequestBody::parse(request.body);
    FieldValidator fields(body);
    const auto name = fields.name("name", true);
    const auto email = fields.email("email");
    const auto password = fields.password("password", minimumPasswordLength);
    // The confirmation is compared only with a password that passed its own check, so a rejected
    // password is not reported a second time as a mismatch.
    const auto confirmation = body.text("password_confirmation");
    if (!confirmation)
        fields.addError("password_confirmation", "Ce champ est obligatoire.");
    else if (password && *confirmation != *password)
        fields.addError("password_confirmation", "La confirmation ne correspond pas au mot de passe.");
    // Looked up before throwing, so that a taken address is reported together with the other field
    // errors.
    if (email && m_accounts.credentialsByEmail(*email))
        fields.addError("email", emailTaken);
    fields.throwIfInvalid();

    // Recorded only once the fields are valid, so typing mistakes do not use up the limit, but
    // before the account is created, so losing the race below still counts.
    m_registrationsByAddress.record(address);
    const auto user = m_accounts.createUser(NewUser{*name, *email, m_hasher.hash(*password)});
    if (!user) {
        // Registered by another request between the check above and this one.
        fields.addError("email", emailTaken);
        // Must throw, since *user is read just after; the error added above ensures there is one
        // to report.
        fields.throwIfInvalid();
    }
    return Reply{201, "Compte créé avec succès.", session(*user)};
}

Reply AuthRoutes::login(const HttpRequest& request)
{
    const auto body = RequestBody::parse(request.body);
    FieldValidator fields(body);
    const auto email = fields.requiredText("email");
    const auto password = fields.requiredText("password");
    fields.throwIfInvalid();

    const std::string normalizedEmail = FieldValidator::normalizedEmail(*email);
    const std::string address = clientAddress(request);
    // Both counts are consulted and the longer wait wins: 120 s for the e-mail and 300 s for the
    // address give 300 s, told as 5 minutes. When only the address is blocked, its wait is
    // compared with 0.
    auto wait = m_failuresByEmail.retryAfter(normalizedEmail);
    if (const auto addressWait = m_failuresByAddress.retryAfter(address))
        wait = std::max(wait.value_or(std::chrono::seconds(0)), *addressWait);
    if (wait)
        throw ApiError::tooManyRequests("Trop de tentatives de connexion échouées. " + retryText(*wait), *wait);

    // An unknown e-mail still goes through the hasher and ends in the same 401 as a wrong
    // password, so the message does not tell which of the two was wrong.
    const auto credentials = m_accounts.credentialsByEmail(normalizedEmail);
    bool accepted = false;
    if (credentials)
        accepted = m_hasher.verify(credentials->passwordHash, *password);
    else
        m_hasher.verifyAgainstNothing(*password);
    if (!accepted) {
        m_failuresByEmail.record(normalizedEmail);
        // Tagged with the e-mail so that a later success can remove just these. With 1 failure for
        // one e-mail and 3 for another, signing in to the first leaves the address at 3.
        m_failuresByAddress.record(address, normalizedEmail);
        throw ApiError::unauthorized(wrongCredentials);
    }
    m_failuresByEmail.forget(normalizedEmail);
    m_failuresByAddress.forget(address, normalizedEmail);
    return Reply{200, "Connexion réussie.", session(credentials->user)};
}

Reply AuthRoutes::logout(const HttpRequest& request)
{
    // The route table has already checked that the token names a user.
    const std::string tokenHash = AccessToken::digest(RouteTable::bearerToken(request));
    // The store revokes first: if the listener ran before, a request in between could still find
    // the token valid after it had been forgotten elsewhere.
    m_accounts.revokeAccessToken(tokenHash);
    m_revoked(tokenHash);
    return Reply{200, "Déconnexion réussie.", nullptr};
}

// Each call issues a new token and leaves the user's earlier ones valid, so several devices can
// stay signed in. The digest is stored before the reply is built, so a token is not handed out if
// storing it throws.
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
