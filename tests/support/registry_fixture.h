#pragma once

#include "app/app_context.h"
#include "platform/memory_credential_store.h"
#include "platform/memory_preference_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A whole registry over in-memory preference and credential stores, a manual clock and a
// fresh data folder. Seed the stores before the first use of a provider. The server clients
// talk to `serverBaseUrl` (a FakeHttpServer's, say); by default to a closed loopback port, so
// that a page never reaches whatever listens on this machine.
struct RegistryFixture {
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QTemporaryDir dataDir;
    AppContext context;

    // `dataFolder` replaces the fresh data folder (to make the local store fail, say).
    explicit RegistryFixture(const QString& dataFolder = {}, const QUrl& serverBaseUrl = {})
        : context(adapters(dataFolder, serverBaseUrl))
    {
    }

    PlatformAdapters adapters(const QString& dataFolder, const QUrl& serverBaseUrl)
    {
        PlatformAdapters adapters;
        adapters.preferences = preferences;
        adapters.credentials = credentials;
        adapters.clock = clock;
        adapters.dataDir = dataFolder.isEmpty() ? dataDir.path() : dataFolder;
        adapters.serverBaseUrl = serverBaseUrl.isEmpty() ? QUrl(QStringLiteral("http://127.0.0.1:9")) : serverBaseUrl;
        return adapters;
    }

    // The fake stores answer on later turns of the event loop.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};
