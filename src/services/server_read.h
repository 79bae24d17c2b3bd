#pragma once

#include "core/result.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <utility>

// What a read of the account's server data completes with: the records, or the message to
// show. The records come from the server or, when the server could not be reached, from the
// local replica, which then tells when it received them. A failure is either a failed call
// or an accepted one whose data cannot be read ("unreadable"); a page that joins several
// reads treats the two differently.
template <typename T>
class ServerRead : public Result<T> {
public:
    using Result<T>::Result;
    ServerRead(Result<T> result) : Result<T>(std::move(result)) {}

    static ServerRead unreadable(QString message)
    {
        ServerRead read(Error{std::move(message)});
        read.m_unreadable = true;
        return read;
    }
    static ServerRead fromReplica(T value, QDateTime receivedAt)
    {
        ServerRead read(std::move(value));
        read.m_replicaTime = std::move(receivedAt);
        return read;
    }

    bool isUnreadable() const { return m_unreadable; }
    // When the value comes from the replica: when the server had sent it.
    const std::optional<QDateTime>& replicaTime() const { return m_replicaTime; }

private:
    bool m_unreadable = false;
    std::optional<QDateTime> m_replicaTime;
};

template <typename T>
using ServerReadCompletion = std::function<void(const ServerRead<T>&)>;
