#pragma once

#include "core/result.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <utility>

// The outcome of one call of the project API: the record read from the server's reply, or the
// message to show. A failure is either a failed call (no exchange, a reply that is no readable
// envelope, or a refusal: a status outside 200 to 299, with the server's own message) or an
// accepted call whose data cannot be read into the record; a page that joins several calls
// treats the two differently.
template <typename T>
class ApiResult : public Result<T> {
public:
    using Result<T>::Result;
    // A success without a value, for the calls whose replies carry nothing to read.
    ApiResult() = default;
    ApiResult(Result<T> result) : Result<T>(std::move(result)) {}

    // The server accepted the call but its data cannot be read.
    static ApiResult unreadable(QString message)
    {
        ApiResult result(Error{std::move(message)});
        result.m_unreadable = true;
        return result;
    }

    // A value read from the local replica because the server could not be reached, with
    // when the server had sent it.
    template <typename Value = T>
    static ApiResult fromReplica(Value value, QDateTime receivedAt)
    {
        ApiResult result(T(std::move(value)));
        result.m_replicaTime = std::move(receivedAt);
        return result;
    }

    bool isUnreadable() const { return m_unreadable; }
    const std::optional<QDateTime>& replicaTime() const { return m_replicaTime; }

private:
    bool m_unreadable = false;
    std::optional<QDateTime> m_replicaTime;
};

template <typename T>
using ApiCompletion = std::function<void(const ApiResult<T>&)>;
