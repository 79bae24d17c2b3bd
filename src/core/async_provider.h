#pragma once

#include "core/async_provider_base.h"
#include "core/guarded_callback.h"
#include "core/result.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

// A named asynchronous value of the registry: loading, a value, or an error.
// The computation starts on the first read; readers that arrive while it runs share it;
// invalidate() discards it and the next read recomputes. Completions run on the thread
// that owns the provider (the UI thread); a result from a discarded computation is ignored.
template <typename T>
class AsyncProvider : public AsyncProviderBase {
public:
    using Completion = std::function<void(Result<T>)>;
    using Compute = std::function<void(Completion)>;
    using Reader = std::function<void(const Result<T>&)>;

    explicit AsyncProvider(Compute compute, QObject* parent = nullptr)
        : AsyncProviderBase(parent), m_compute(std::move(compute)) {}

    // Calls `reader` with the result once there is one: at once when the provider is
    // settled, otherwise when the computation in progress ends. The call is dropped
    // when `context` has been destroyed by then.
    void read(QObject* context, Reader reader)
    {
        if (m_result) {
            reader(*m_result);
            return;
        }
        m_readers.push_back(guardedBy(context, std::move(reader)));
        if (status() != Status::Loading)
            start();
    }

    // Starts the computation when nothing is loaded yet; does nothing otherwise.
    void ensureLoaded()
    {
        if (!m_result && status() != Status::Loading)
            start();
    }

    const std::optional<Result<T>>& result() const { return m_result; }
    const T* value() const { return m_result && m_result->ok() ? &m_result->value() : nullptr; }

    void invalidate() override
    {
        ++m_generation;
        m_result.reset();
        if (!m_readers.empty())
            start();
        else
            setStatus(Status::Idle);
        emit invalidated();
    }

private:
    void start()
    {
        const quint64 generation = ++m_generation;
        setStatus(Status::Loading);
        QPointer<AsyncProvider> self(this);
        m_compute([self, generation](Result<T> result) {
            if (!self || self->m_generation != generation)
                return;
            self->settle(std::move(result));
        });
    }

    void settle(Result<T> result)
    {
        m_result = std::move(result);
        if (m_result->ok())
            setStatus(Status::Ready);
        else
            setStatus(Status::Failed, m_result->error());
        auto readers = std::move(m_readers);
        m_readers.clear();
        const Result<T> settled = *m_result;
        for (Reader& reader : readers)
            reader(settled);
    }

    Compute m_compute;
    std::optional<Result<T>> m_result;
    // Each guarded by its context object.
    std::vector<Reader> m_readers;
    quint64 m_generation = 0;
};
