#pragma once
// Multicast event. Handlers are called in subscription order. Subscription swaps an immutable
// handler list with compare-and-swap, so other threads may subscribe while the main thread
// raises; raising iterates a stable snapshot. A handler added while the event is raised hears
// the next raise; one disconnected while it is raised (by itself or by an earlier handler) is
// not called again, not even later in that raise.
//
// Subscribe hands back a Connection that ends the subscription when it is reset or destroyed.
// A copied event starts with no subscribers, and a copied Connection starts empty, so a cloned
// component neither hears nor cancels its original's subscriptions.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
// What a Connection holds of its event: only a weak link, so either may go first.
class EventLink {
public:
    virtual ~EventLink() = default;
    virtual bool Disconnect(std::uint64_t id) = 0;
    virtual bool Connected(std::uint64_t id) const = 0;
};
}  // namespace detail

// Move-only in spirit: a copy is an empty connection, so that components holding one keep
// their implicit copy constructor for cloning.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventLink> link, std::uint64_t id)
        : link_(std::move(link)), id_(id) {}
    Connection(const Connection&) noexcept {}
    Connection& operator=(const Connection& other) {
        if (this != &other) Reset();
        return *this;
    }
    Connection(Connection&& other) noexcept
        : link_(std::move(other.link_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Reset();
            link_ = std::move(other.link_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Connection() { Reset(); }

    // Ends the subscription; true if it was still live.
    bool Disconnect() {
        bool was = false;
        if (id_ != 0)
            if (auto link = link_.lock()) was = link->Disconnect(id_);
        link_.reset();
        id_ = 0;
        return was;
    }
    void Reset() { Disconnect(); }
    // Still subscribed: not reset, the event alive and not cleared.
    bool connected() const {
        if (id_ == 0) return false;
        auto link = link_.lock();
        return link && link->Connected(id_);
    }

private:
    std::weak_ptr<detail::EventLink> link_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) : Event() {}
    Event& operator=(const Event& other) {
        if (this != &other) state_ = std::make_shared<State>();
        return *this;
    }
    // A move takes the subscribers along (their connections follow the shared state).
    Event(Event&& other) noexcept
        : state_(std::exchange(other.state_, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) state_ = std::exchange(other.state_, std::make_shared<State>());
        return *this;
    }

    [[nodiscard]] Connection Subscribe(Handler handler) {
        return Connection(state_, state_->Add(std::move(handler)));
    }
    // For a handler whose captures live at least as long as the event (a button's own object
    // answering its click): it stays until the event is cleared or destroyed.
    void SubscribeForever(Handler handler) { state_->Add(std::move(handler)); }

    void Clear() { state_->Clear(); }
    std::size_t Count() const { return state_->list.load()->size(); }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        auto snapshot = state_->list.load();
        for (auto& slot : *snapshot)
            if (slot->live.load(std::memory_order_acquire)) slot->handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Slot {
        Slot(std::uint64_t i, Handler h) : id(i), handler(std::move(h)) {}
        std::uint64_t id;
        Handler handler;
        std::atomic<bool> live{true};
    };
    using List = std::vector<std::shared_ptr<Slot>>;

    struct State final : detail::EventLink {
        std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};

        std::uint64_t Add(Handler handler) {
            auto slot = std::make_shared<Slot>(NextId(), std::move(handler));
            auto current = list.load();
            for (;;) {
                auto next = std::make_shared<List>(*current);
                next->push_back(slot);
                if (list.compare_exchange_weak(current,
                                               std::shared_ptr<const List>(std::move(next))))
                    return slot->id;
            }
        }
        bool Disconnect(std::uint64_t id) override {
            auto current = list.load();
            for (;;) {
                auto next = std::make_shared<List>();
                next->reserve(current->size());
                std::shared_ptr<Slot> found;
                for (auto& s : *current) {
                    if (s->id == id && !found)
                        found = s;
                    else
                        next->push_back(s);
                }
                if (!found) return false;
                if (list.compare_exchange_weak(current,
                                               std::shared_ptr<const List>(std::move(next)))) {
                    found->live.store(false, std::memory_order_release);
                    return true;
                }
            }
        }
        bool Connected(std::uint64_t id) const override {
            for (auto& s : *list.load())
                if (s->id == id) return true;
            return false;
        }
        void Clear() {
            auto old = list.exchange(std::make_shared<const List>());
            for (auto& s : *old)
                s->live.store(false, std::memory_order_release);
        }
    };

    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1);
    }

    std::shared_ptr<State> state_;
};

}  // namespace eng
