#pragma once

#include "app/app_context.h"
#include "core/async_provider.h"
#include "support/await_result.h"

#include <QTemporaryDir>

#include <memory>

// A registry whose local store lives in a fresh temporary folder.
struct LocalStoreContext {
    LocalStoreContext();

    QString databasePath() const;

    QTemporaryDir dir;
    std::unique_ptr<AppContext> context;
};

// Reads a provider and waits for its result.
template <typename T>
Result<T> readProvider(AsyncProvider<T>* provider, QObject* context = nullptr)
{
    return awaitResult<T>([&](auto done) { provider->read(context, [done](const Result<T>& result) { done(result); }); });
}
