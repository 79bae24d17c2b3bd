#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace plenora::server {

// The open connections of the server, each holding a slot: there are never more than the
// maximum, and stopping the server reaches every one of them.
class ConnectionRegistry {
public:
    // What a connection does when the server stops: close at once when it is idle, else
    // finish the request under way first. Called from any thread.
    class Connection {
    public:
        virtual ~Connection() = default;
        virtual void stop() = 0;
    };

    // A connection's place in the count, given back when the slot is destroyed. It moves with
    // the socket, from the HTTP session to the event stream it may become.
    class Slot {
    public:
        Slot(Slot&& other) noexcept;
        Slot& operator=(Slot&&) = delete;
        Slot(const Slot&) = delete;
        ~Slot();

        // The connection to stop when the server stops; stopped at once when it already has.
        void hold(const std::weak_ptr<Connection>& connection);

    private:
        friend class ConnectionRegistry;
        Slot(ConnectionRegistry& registry, std::uint64_t id) : m_registry(&registry), m_id(id) {}

        ConnectionRegistry* m_registry;
        std::uint64_t m_id;
    };

    explicit ConnectionRegistry(std::size_t maximum) : m_maximum(maximum) {}

    // Nothing when the maximum is reached or the server stops.
    std::optional<Slot> reserve();
    // Stops every connection, and those handed a slot later; `emptied` runs (on the thread
    // that gives back the last slot, or at once) once none is left.
    void stopAll(std::function<void()> emptied);

private:
    void release(std::uint64_t id);

    const std::size_t m_maximum;
    std::mutex m_mutex;
    std::unordered_map<std::uint64_t, std::weak_ptr<Connection>> m_connections;
    std::uint64_t m_lastId = 0;
    bool m_stopping = false;
    std::function<void()> m_emptied;
};

} // namespace plenora::server
