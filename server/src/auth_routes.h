#pragma once

#include "account_store.h"
#include "attempt_throttle.h"
#include "password_hasher.h"
#include "route_table.h"
#include "server_clock.h"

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
    AuthRoutes(AccountStore& accounts, AttemptStore& attempts, PasswordHasher& hasher, const ServerClock& clock);

    void install(RouteTable& routes);

private:
    Reply registerUser(const httplib::Request& request);
    Reply login(const httplib::Request& request);
    Reply logout(const httplib::Request& request);
    nlohmann::ordered_json session(const User& user);

    AccountStore& m_accounts;
    PasswordHasher& m_hasher;
    AttemptThrottle m_failuresByEmail;
    AttemptThrottle m_failuresByAddress;
    AttemptThrottle m_registrationsByAddress;
};

} // namespace plenora::server
