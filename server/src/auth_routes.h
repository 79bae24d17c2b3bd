#pragma once

#include "password_hasher.h"
#include "route_table.h"
#include "account_store.h"

namespace plenora::server {

// POST /api/auth/register and /api/auth/login: accounts and the bearer tokens they get.
class AuthRoutes {
public:
    AuthRoutes(AccountStore& accounts, PasswordHasher& hasher) : m_accounts(accounts), m_hasher(hasher) {}

    void install(RouteTable& routes);

private:
    Reply registerUser(const httplib::Request& request);
    Reply login(const httplib::Request& request);
    nlohmann::ordered_json session(const User& user);

    AccountStore& m_accounts;
    PasswordHasher& m_hasher;
};

} // namespace plenora::server
