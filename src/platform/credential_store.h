#pragma once

#include "core/result.h"

#include <QString>

#include <functional>
#include <optional>

// The platform's per-user credential store (the server token lives here). Every operation
// is asynchronous: the callback runs later on the calling thread, never inside the call.
class CredentialStore {
public:
    using ReadCallback = std::function<void(Result<std::optional<QString>>)>;
    using WriteCallback = std::function<void(Result<void>)>;

    virtual ~CredentialStore() = default;
    virtual void read(const QString& key, ReadCallback done) = 0;
    virtual void write(const QString& key, const QString& secret, WriteCallback done) = 0;
    virtual void remove(const QString& key, WriteCallback done) = 0;
};
