/*
 * Builds an AppContext on memory stores and hands it out through the pointer operators, so a test
 * uses this object as if it were the context. The stores are shared with the adapters, which lets
 * a test fill or inspect them from outside.
 */
#pragma once

#include "app/app_context.h"
#include "platform/memory_preference_store.h"
#include "platform/memory_credential_store.h"

#include <memory>

// A registry over in-memory stores and a manual clock, talking to `serverBaseUrl`.
struct TestContext {
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
    std::unique_ptr<AppContext> context;

    explicit TestContext(const QUrl& serverBaseUrl = QUrl(QStringLiteral("http://127.0.0.1:9")))
    {
        PlatformAdapters adapters;
        adapters.preferences = preferences;
        adapters.credentials = credentials;
        // Not kept in a member, unlike the two stores.
        adapters.clock = std::make_shared<ManualClock>();
        adapters.serverBaseUrl = serverBaseUrl;
        context = std::make_unique<AppContext>(std::move(adapters));
    }

    AppContext* operator->() const { return context.get(); }
    AppContext& operator*() const { return *context; }
};
