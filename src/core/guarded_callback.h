#pragma once

#include <QPointer>

#include <functional>
#include <utility>

namespace GuardedCallbackDetail {
template <typename T>
inline constexpr bool isStdFunction = false;
template <typename Signature>
inline constexpr bool isStdFunction<std::function<Signature>> = true;
} // namespace GuardedCallbackDetail

// Wraps `callback` so that calling it does nothing once `owner` has been destroyed. A null
// owner means "no owner": the callback always runs. This is how a completion that arrives
// after its page, provider or caller is gone gets dropped. An empty std::function is a
// caller that wants no completion: calling the wrapper does nothing either.
template <typename Callback>
auto guardedBy(const QObject* owner, Callback callback)
{
    return [guard = QPointer<const QObject>(owner), hasOwner = owner != nullptr,
            callback = std::move(callback)](auto&&... args) mutable {
        if (hasOwner && !guard)
            return;
        if constexpr (GuardedCallbackDetail::isStdFunction<Callback>) {
            if (!callback)
                return;
        }
        callback(std::forward<decltype(args)>(args)...);
    };
}
