#pragma once

#include "core/result.h"

#include <QTest>

#include <functional>
#include <memory>
#include <optional>

// Starts an asynchronous operation and spins the event loop until it completes (or the time
// limit passes, which yields an error so that the calling test fails).
template <typename T>
Result<T> awaitResult(const std::function<void(std::function<void(Result<T>)>)>& start, int timeoutMs = 5000)
{
    auto received = std::make_shared<std::optional<Result<T>>>();
    start([received](Result<T> result) { *received = std::move(result); });
    if (!QTest::qWaitFor([&] { return received->has_value(); }, timeoutMs))
        return Error{QStringLiteral("no result within %1 ms").arg(timeoutMs)};
    return std::move(**received);
}

// Evaluates the expression once and fails the test with its error text when it is an error.
#define QVERIFY_OK(expression)                                                                            \
    do {                                                                                                  \
        const auto& verifiedResult = (expression);                                                        \
        QVERIFY2(verifiedResult.ok(), verifiedResult.ok() ? "" : qPrintable(verifiedResult.error()));     \
    } while (false)
