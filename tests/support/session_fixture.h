#pragma once

#include "platform/memory_preference_store.h"
#include "providers/access_code_notifier.h"
#include "platform/memory_credential_store.h"
#include "support/manual_one_shot_timer.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// A session state holder over in-memory stores with an inactivity timer fired by hand.
// Seed the stores, then start().
struct SessionFixture {
    MemoryPreferenceStore preferences;
    MemoryCredentialStore credentials;
    ManualOneShotTimer* timer = nullptr;
    std::unique_ptr<AccessCodeNotifier> notifier;

    // Creates the holder and lets its start-up reading finish.
    void start()
    {
        auto manual = std::make_unique<ManualOneShotTimer>();
        timer = manual.get();
        notifier = std::make_unique<AccessCodeNotifier>(preferences, credentials, std::move(manual));
        settle();
    }

    // The fake stores answer on the next turns of the event loop.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Runs an operation that completes with a boolean and waits for it.
    template <typename Operation>
    bool await(Operation operation)
    {
        std::optional<bool> result;
        operation([&](bool value) { result = value; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
            qFatal("session operation did not complete");
        return *result;
    }

    bool registerUser(const QString& token, const QString& code)
    {
        return await([&](auto done) {
            notifier->registerUser(token, code, QStringLiteral("ana@example.org"), QStringLiteral("Ana"), nullptr,
                                   done);
        });
    }

    bool validate(const QString& code)
    {
        return await([&](auto done) { notifier->validateCode(code, nullptr, done); });
    }

    void logout()
    {
        bool done = false;
        notifier->logoutCompletely(nullptr, [&] { done = true; });
        if (!QTest::qWaitFor([&] { return done; }, 5000))
            qFatal("logout did not complete");
    }
};
