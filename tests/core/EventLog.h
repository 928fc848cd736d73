#pragma once
// Records the game events of the listed kinds raised on one engine: each kind's payloads, and
// the order of all of them by kind.
#include <array>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "core/GameEvents.h"

template <class... E>
class EventLog {
public:
    explicit EventLog(eng::Engine& engine) { Listen<0, E...>(GameEvents::Of(engine)); }

    template <class T>
    const std::vector<T>& Of() const {
        return std::get<std::vector<T>>(seen_);
    }
    // Kinds in the order raised, by their type names.
    const std::vector<std::string>& Order() const { return order_; }
    std::size_t Total() const { return order_.size(); }
    void Clear() {
        (std::get<std::vector<E>>(seen_).clear(), ...);
        order_.clear();
    }

private:
    template <std::size_t I, class T, class... Rest>
    void Listen(GameEvents& events) {
        events.Subscribe<T>(subscriptions_[I], [this](const T& e) {
            std::get<std::vector<T>>(seen_).push_back(e);
            order_.push_back(typeid(T).name());
        });
        if constexpr (sizeof...(Rest) > 0) Listen<I + 1, Rest...>(events);
    }

    std::tuple<std::vector<E>...> seen_;
    std::vector<std::string> order_;
    std::array<GameEvents::Subscription, sizeof...(E)> subscriptions_;
};
