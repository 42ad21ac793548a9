// Event<Args...>: a list of handlers raised in the order they were added.
// Starts empty, so raising never needs a check. Copying an event gives an empty one:
// runtime listeners belong to the object that added them and must not follow a clone.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint32_t;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Id Add(Handler handler) {
        Id id = ++lastId;
        handlers.push_back({id, std::move(handler)});
        return id;
    }
    Id operator+=(Handler handler) { return Add(std::move(handler)); }
    void Remove(Id id) {
        for (auto& h : handlers)
            if (h.id == id) h.fn = nullptr;
        if (raising == 0) Compact();
    }
    void Clear() {
        for (auto& h : handlers) h.fn = nullptr;
        if (raising == 0) handlers.clear();
    }
    bool Empty() const {
        for (const auto& h : handlers)
            if (h.fn) return false;
        return true;
    }

    // Handlers added while raising wait for the next raise; removed ones are skipped.
    void Raise(Args... args) {
        ++raising;
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!handlers[i].fn) continue;
            auto fn = handlers[i].fn;  // the handler may remove itself
            fn(args...);
        }
        if (--raising == 0) Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        Id id;
        Handler fn;
    };
    void Compact() {
        std::erase_if(handlers, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> handlers;
    Id lastId = 0;
    int raising = 0;
};

}  // namespace engine
