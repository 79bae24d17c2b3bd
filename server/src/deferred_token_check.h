#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace plenora::server {

// The check of a request's access token, left to the request's own transactions instead of
// a query of its own before them. While one lives on the stack of the thread answering the
// request, a store that can (AccountStore::checksTokensInTransactions) starts each of the
// request's transactions with the check, until one of them has confirmed it; a token that
// no longer opens the account fails that transaction with Refused before anything in it
// takes effect. A request whose token this instance already knows then waits for the
// database once less.
class DeferredTokenCheck {
public:
    // The transaction failed because the token is revoked, expired, or not the user's.
    class Refused : public std::exception {
    public:
        const char* what() const noexcept override;
    };

    // Tokens issued before issuedSince (a timestamp as ServerClock writes it; the empty text
    // accepts every token) are refused.
    DeferredTokenCheck(std::string tokenHash, std::int64_t userId, std::string issuedSince);
    ~DeferredTokenCheck();
    DeferredTokenCheck(const DeferredTokenCheck&) = delete;
    DeferredTokenCheck& operator=(const DeferredTokenCheck&) = delete;

    // The check of the request this thread answers, unless there is none or a transaction
    // has confirmed it already.
    static DeferredTokenCheck* pending();

    // Told by a transaction whose check the database answered without refusing it.
    void confirm() { m_confirmed = true; }
    bool isConfirmed() const { return m_confirmed; }

    const std::string& tokenHash() const { return m_tokenHash; }
    std::int64_t userId() const { return m_userId; }
    const std::string& issuedSince() const { return m_issuedSince; }

private:
    std::string m_tokenHash;
    std::int64_t m_userId;
    std::string m_issuedSince;
    bool m_confirmed = false;
};

} // namespace plenora::server
