// Event<Args...>: a list of handlers raised in the order they were added.
// Starts empty, so raising never needs a check. Add answers a Connection, the one way to
// subscribe: the handler stays only as long as the connection does, so a listener that keeps
// its connections as members is never called once it is gone. Copying an event gives an empty
// one: run-time listeners belong to the object that added them and must not follow a clone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a connection needs of its event, whatever the event's arguments.
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Drop(std::uint32_t id) = 0;
    virtual bool Holds(std::uint32_t id) const = 0;
};
}  // namespace detail

// Connection: one handler's place in an event. Move-only; the handler is removed when the
// connection is reset or destroyed. Safe when the event went first, and while it is raising
// (a handler removed then is skipped for the rest of that raise).
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : core(std::move(other.core)), id(std::exchange(other.id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Reset();
            core = std::move(other.core);
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    ~Connection() { Reset(); }

    void Reset() {
        if (auto c = core.lock()) c->Drop(id);
        core.reset();
        id = 0;
    }
    // Whether the handler is still in its event (not reset, not cleared, the event alive).
    bool Connected() const {
        auto c = core.lock();
        return c && c->Holds(id);
    }

private:
    template <class... Args>
    friend class Event;
    Connection(std::weak_ptr<detail::EventCore> eventCore, std::uint32_t handlerId)
        : core(std::move(eventCore)), id(handlerId) {}
    std::weak_ptr<detail::EventCore> core;
    std::uint32_t id = 0;
};

// Connections: the subscriptions an object holds, all ended with it (or by Reset). A copy
// starts with none, like an event's: a clone makes its own.
class Connections {
public:
    Connections() = default;
    Connections(const Connections&) {}
    Connections& operator=(const Connections&) = delete;
    Connections(Connections&&) noexcept = default;
    Connections& operator=(Connections&&) noexcept = default;

    void Add(Connection connection) { list.push_back(std::move(connection)); }
    void Reset() { list.clear(); }
    std::size_t Size() const { return list.size(); }

private:
    std::vector<Connection> list;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    [[nodiscard]] Connection Add(Handler handler) {
        if (!core) core = std::make_shared<Core>();
        const std::uint32_t id = ++core->lastId;
        core->handlers.push_back({id, std::move(handler)});
        return Connection(core, id);
    }
    // Drops every handler; their connections stay harmless.
    void Clear() {
        if (!core) return;
        for (auto& h : core->handlers) h.fn = nullptr;
        if (core->raising == 0) core->handlers.clear();
    }
    bool Empty() const {
        if (!core) return true;
        for (const auto& h : core->handlers)
            if (h.fn) return false;
        return true;
    }

    // Handlers added while raising wait for the next raise; removed ones are skipped. A
    // handler may destroy the event's owner: the list lives until the raise is over.
    void Raise(Args... args) {
        if (!core) return;
        const std::shared_ptr<Core> keep = core;
        ++keep->raising;
        const std::size_t count = keep->handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!keep->handlers[i].fn) continue;
            auto fn = keep->handlers[i].fn;  // the handler may remove itself
            fn(args...);
        }
        if (--keep->raising == 0) keep->Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        std::uint32_t id;
        Handler fn;
    };
    struct Core final : detail::EventCore {
        std::vector<Entry> handlers;
        std::uint32_t lastId = 0;
        int raising = 0;
        void Drop(std::uint32_t id) override {
            for (auto& h : handlers)
                if (h.id == id) h.fn = nullptr;
            if (raising == 0) Compact();
        }
        bool Holds(std::uint32_t id) const override {
            for (const auto& h : handlers)
                if (h.id == id) return static_cast<bool>(h.fn);
            return false;
        }
        void Compact() {
            std::erase_if(handlers, [](const Entry& e) { return !e.fn; });
        }
    };
    std::shared_ptr<Core> core;
};

}  // namespace engine
