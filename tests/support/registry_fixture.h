#pragma once

#include "app/app_context.h"
#include "core/async_provider.h"
#include "platform/memory_clipboard.h"
#include "platform/memory_credential_store.h"
#include "platform/memory_preference_store.h"
#include "platform/scripted_file_chooser.h"
#include "support/await_result.h"

#include <QCoreApplication>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A whole registry over in-memory preference and credential stores, a manual clock, a fresh
// data folder with a documents folder beside it, a scripted file chooser and a clipboard in
// memory. Seed the stores before the first use of a provider. The server clients
// talk to `serverBaseUrl` (a FakeHttpServer's, say); by default to a closed loopback port, so
// that a page never reaches whatever listens on this machine.
struct RegistryFixture {
    struct Setup {
        // Where the server clients send their requests (nothing listens there by default).
        QUrl serverBaseUrl;
        // Replaces the fresh data folder (to make the local store fail, say).
        QString dataFolder;
    };

    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ScriptedFileChooser> fileChooser = std::make_shared<ScriptedFileChooser>();
    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();
    QTemporaryDir scratch;
    AppContext context;

    RegistryFixture() : RegistryFixture(Setup{}) {}
    explicit RegistryFixture(const Setup& setup) : context(adapters(setup)) {}

    // The file of the local store.
    QString databasePath() const;

    // Gives a view model its services from this registry, as QML gets them.
    void bind(QObject& viewModel) { QVERIFY(context.binders().bind(viewModel)); }
    template <typename ViewModel>
    std::unique_ptr<ViewModel> viewModel()
    {
        auto created = std::make_unique<ViewModel>();
        bind(*created);
        return created;
    }

    // The fake stores answer on later turns of the event loop.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

private:
    PlatformAdapters adapters(const Setup& setup);
};

// Reads a provider and waits for its result.
template <typename T>
Result<T> readProvider(AsyncProvider<T>* provider, QObject* context = nullptr)
{
    return awaitResult<T>([&](auto done) { provider->read(context, [done](const Result<T>& result) { done(result); }); });
}
