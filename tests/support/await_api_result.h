#pragma once

#include "services/api_result.h"

#include <QTest>

#include <optional>

// Starts one call of an API client and runs the event loop until its callback comes (up to
// 10 s). No answer at all reads as an error, so a call expected to be refused cannot pass by
// timing out.
template <typename T, typename Start>
ApiResult<T> awaitApiResult(Start start)
{
    std::optional<ApiResult<T>> received;
    start([&](const ApiResult<T>& result) { received = result; });
    if (!QTest::qWaitFor([&] { return received.has_value(); }, 10000))
        return Error{QStringLiteral("no answer within 10 s")};
    return *received;
}
