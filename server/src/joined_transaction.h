#pragma once

namespace plenora::server {

// The write transaction a thread runs on a connection pool, open for the calls its work makes
// on the same pool to join instead of opening their own. `Joined` names its pool in `pool`.
template <typename Joined>
class JoinedTransaction {
public:
    // The transaction this thread runs on `pool`, if one is open for joining.
    static Joined* on(const void* pool) { return s_current && s_current->pool == pool ? s_current : nullptr; }

    // Makes `joined` the thread's transaction for as long as it lives (none: no change).
    class Scope {
    public:
        explicit Scope(Joined* joined) : m_joined(joined), m_previous(s_current)
        {
            if (m_joined)
                s_current = m_joined;
        }
        ~Scope()
        {
            if (m_joined)
                s_current = m_previous;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Joined* m_joined;
        Joined* m_previous;
    };

private:
    // The joinable write transaction of this thread, whatever its pool.
    static inline thread_local Joined* s_current = nullptr;
};

} // namespace plenora::server
