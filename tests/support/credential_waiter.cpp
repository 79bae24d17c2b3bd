/*
 * Turns the callback-based operations of a credential store into waiting calls, all through one
 * helper that also fails the test if a completion arrives too early.
 */
#include "support/credential_waiter.h"

#include <QTest>

namespace {

template <typename T, typename Start>
Result<T> await(Start start)
{
    std::optional<Result<T>> outcome;
    bool returned = false;
    start([&](Result<T> result) {
        if (!returned)
            QTest::qFail("the credential store completed inside the call", __FILE__, __LINE__);
        outcome = std::move(result);
    });
    // Raised only after start() has returned: a completion that finds it still false came inside
    // the call. Its outcome is stored all the same, so the wait ends at once.
    returned = true;
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 10000))
        return Result<T>::failure(QStringLiteral("no completion within 10 s"));
    return std::move(*outcome);
}

} // namespace

namespace CredentialWaiter {

Result<std::optional<QString>> read(CredentialStore& store, const QString& key)
{
    return await<std::optional<QString>>([&](auto done) { store.read(key, done); });
}

Result<void> write(CredentialStore& store, const QString& key, const QString& secret)
{
    return await<void>([&](auto done) { store.write(key, secret, done); });
}

Result<void> remove(CredentialStore& store, const QString& key)
{
    return await<void>([&](auto done) { store.remove(key, done); });
}

} // namespace CredentialWaiter
