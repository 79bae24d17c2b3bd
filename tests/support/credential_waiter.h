#pragma once

#include "platform/credential_store.h"

// Runs one operation of a credential store and waits (on the event loop) for its
// completion, checking that the completion never comes inside the call.
namespace CredentialWaiter {

Result<std::optional<QString>> read(CredentialStore& store, const QString& key);
Result<void> write(CredentialStore& store, const QString& key, const QString& secret);
Result<void> remove(CredentialStore& store, const QString& key);

} // namespace CredentialWaiter
