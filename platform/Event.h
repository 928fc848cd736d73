/*
 * Each change builds a new list and publishes it through one atomic pointer, so a raise that has
 * loaded the old list keeps it alive and unchanged. Unsubscribe finds a handler only by the id
 * that Subscribe returned.
 */
#pragma once
// Multicast event. Handlers are called in subscription order. Subscription swaps an immutable
// handler list with compare-and-swap, so other threads may subscribe while the main thread
// raises; raising always iterates a stable snapshot.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

using EventHandle = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : list_(std::make_shared<const List>()) {}
    // Both events share one list until either changes, which replaces only its own pointer; ids
    // from the source also work on the copy.
    Event(const Event& other) : list_(other.list_.load()) {}
    Event& operator=(const Event& other) {
        if (this != &other) list_.store(other.list_.load());
        return *this;
    }

    EventHandle Subscribe(Handler handler) {
        EventHandle id = NextId();
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            // Copied, not moved: a failed exchange reloads current, and the next pass builds the
            // list again and needs the handler once more.
            next->push_back({id, handler});
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
                return id;
        }
    }

    bool Unsubscribe(EventHandle id) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>();
            next->reserve(current->size());
            bool found = false;
            for (auto& e : *current) {
                if (e.first == id && !found)
                    found = true;
                else
                    next->push_back(e);
            }
            if (!found) return false;
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
                return true;
        }
    }

    void Clear() { list_.store(std::make_shared<const List>()); }
    std::size_t Count() const { return list_.load()->size(); }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        // A handler removed during this raise is still called by it, and one added is first called
        // by the next, so whatever a handler points to must outlive the raise.
        auto snapshot = list_.load();
        for (auto& e : *snapshot)
            e.second(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using List = std::vector<std::pair<EventHandle, Handler>>;
    static EventHandle NextId() {
        static std::atomic<EventHandle> next{1};
        return next.fetch_add(1);
    }
    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace eng
