/*
 * Keeps the current request's token check in a thread-local pointer, so that code further down the
 * same thread finds it through pending() without being handed it. Construction sets the pointer,
 * destruction clears it, and a confirmed check is no longer returned.
 */
#include "deferred_token_check.h"

#include <stdexcept>
#include <utility>

namespace plenora::server {

namespace {

thread_local DeferredTokenCheck* current = nullptr;

} // namespace

const char* DeferredTokenCheck::Refused::what() const noexcept
{
    return "access token refused";
}

DeferredTokenCheck::DeferredTokenCheck(std::string tokenHash, std::int64_t userId, std::string issuedSince)
    : m_tokenHash(std::move(tokenHash)), m_userId(userId), m_issuedSince(std::move(issuedSince))
{
    // One request at a time on a thread.
    if (current)
        throw std::logic_error("a token check is already pending on this thread");
    current = this;
}

DeferredTokenCheck::~DeferredTokenCheck()
{
    // Has to run on the thread that made the check, as the pointer is that thread's own.
    current = nullptr;
}

DeferredTokenCheck* DeferredTokenCheck::pending()
{
    return current && !current->m_confirmed ? current : nullptr;
}

} // namespace plenora::server
