#pragma once

#include "account_store.h"
#include "attempt_throttle.h"
#include "password_hasher.h"
#include "route_table.h"
#include "server_clock.h"

#include <functional>
#include <string>
#include <vector>

namespace plenora::server {

// POST /api/auth/register and /api/auth/login: accounts and the bearer tokens they get;
// POST /api/auth/logout revokes the token it is sent with.
// Password guessing is slowed down: after 5 failed sign-ins for one e-mail address, or
// from one client address, within 15 minutes, sign-in answers 429 without computing a hash
// until the oldest failure is 15 minutes old. A success clears that e-mail's failures,
// from the client address's count too; failures for other e-mails stay counted there, or
// an attacker's own account would clear them. Accounts are created 10 at most per client
// address in 15 minutes. The counts live in the store, shared by every server instance.
class AuthRoutes {
public:
    // Told the digest of each token revoked by a logout, once revoked.
    using RevokedListener = std::function<void(const std::string& tokenHash)>;

    // Requests from trustedProxies are counted by the client their X-Forwarded-For names.
    AuthRoutes(AccountStore& accounts, AttemptStore& attempts, PasswordHasher& hasher, const ServerClock& clock,
               std::vector<std::string> trustedProxies, RevokedListener revoked);

    void install(RouteTable& routes);

private:
    Reply registerUser(const HttpRequest& request);
    Reply login(const HttpRequest& request);
    Reply logout(const HttpRequest& request);
    nlohmann::ordered_json session(const User& user);
    std::string clientAddress(const HttpRequest& request) const;

    AccountStore& m_accounts;
    PasswordHasher& m_hasher;
    AttemptThrottle m_failuresByEmail;
    AttemptThrottle m_failuresByAddress;
    AttemptThrottle m_registrationsByAddress;
    const std::vector<std::string> m_trustedProxies;
    const RevokedListener m_revoked;
};

} // namespace plenora::server
