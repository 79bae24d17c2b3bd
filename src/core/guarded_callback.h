#pragma once

#include <QPointer>

#include <utility>

// Wraps `callback` so that calling it does nothing once `owner` has been destroyed. A null
// owner means "no owner": the callback always runs. This is how a completion that arrives
// after its page, provider or caller is gone gets dropped.
template <typename Callback>
auto guardedBy(const QObject* owner, Callback callback)
{
    return [guard = QPointer<const QObject>(owner), hasOwner = owner != nullptr,
            callback = std::move(callback)](auto&&... args) mutable {
        if (hasOwner && !guard)
            return;
        callback(std::forward<decltype(args)>(args)...);
    };
}
