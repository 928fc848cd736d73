#pragma once
// Game events: what happened in one subsystem that others (statistics, tutorial, bonuses) react
// to. The owner of a happening raises it; listeners subscribe, so a new subsystem is added by
// subscribing, never by editing the owner.
//
// Every game event is declared below, with who raises it and when. Delivery is synchronous:
// Raise returns once every listener has run, in the order they subscribed (statistics subscribe
// in their Awake, so they have counted a planet before anything built later hears of it). A
// listener that subscribes while an event is being delivered hears the next one.
//
// The dispatcher belongs to the engine (one per engine, a service), so it needs no reset between
// runs, and raising where nobody listens costs a look-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/Engine.h"
#include "platform/Event.h"

class Node;
class Orbit;
class PlanetBehaviour;
enum class UpgradeType : std::int32_t;

// A new planet on a grid node (bought, or a starter planet of a run). Not raised for planets
// restored from the save. NodeManager::SpawnPlanet.
struct PlanetSpawned {
    PlanetBehaviour* planet;
    Node* node;
    int level;
};

// Two planets became one of the next level, on the partner's node. PlanetBehaviour::Merge, after
// the merged planet is on its node and before the two old ones go.
struct PlanetsMerged {
    PlanetBehaviour* merged;
    Node* node;
    int level;
};

// A dragged planet was dropped into a ring and joined it. Not raised for planets restored into
// their saved ring. SolarSystemManager::AddPlanetToSystem.
struct PlanetEnteredOrbit {
    PlanetBehaviour* planet;
    Orbit* orbit;
    int orbitID;
    int level;
};

// A planet in a ring went back to its node (the recall button, or a reset clearing the rings).
// PlanetBehaviour::ReturnToNode.
struct PlanetRecalled {
    PlanetBehaviour* planet;
    Node* node;
    int level;
};

// A planet picked out of its ring was dropped back on the grid (its own node or another).
// PlanetBehaviour::OnEndDrag.
struct PlanetDraggedHome {
    PlanetBehaviour* planet;
    Node* node;
    int level;
};

// A planet in a ring completed a turn and paid its Matter. PlanetBehaviour::GenerateResources.
struct PlanetPaidOut {
    PlanetBehaviour* planet;
    int level;
};

// The spinner's screen opened or closed: the spinner is enabled with the screen in the spinning
// state, and disabled with it after that. Waking with the scene is no opening.
// Spinner::OnEnable / OnDisable.
struct SpinnerOpened {};
struct SpinnerClosed {};

// A swipe on the spinner ended; speed is the spinner's speed at release (the sign gives the way
// it turns). Spinner::OnEndDrag.
struct SpinnerSwiped {
    float speed;
};

// The level-up choice was completed: the chosen kinds (flags) have just been applied and the
// refund paid. LevelUpRewardPanel::ClaimSelectedRewards.
struct RewardChosen {
    UpgradeType rewards;
    double refund;
};

// What carries a bonus on screen; the tutorial asks for its wormhole and spaceship steps by it.
enum class BonusCarrier : std::int32_t { Wormhole, Spaceship, ShootingStar };

// A bonus carrier appeared (wormhole on a node, spaceship round the sun, the shooting star).
// BonusManager::SpawnBonus, after the carrier is placed and coloured.
struct BonusSpawned {
    BonusCarrier carrier;
    int kind;  // the BonusType value
};

// The player tapped a bonus carrier and its offer panel opened. BonusManager's offer opener,
// after the state changed to Bonus.
struct BonusTapped {
    BonusCarrier carrier;
    int kind;
};

class GameEvents {
public:
    template <class E>
    using Handler = std::function<void(const E&)>;

    // Ends a subscription when it goes. A copy starts empty: a cloned listener subscribes for
    // itself.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset() {
            if (cancel_) cancel_();
            cancel_ = nullptr;
        }
        bool active() const { return static_cast<bool>(cancel_); }

    private:
        friend class GameEvents;
        std::function<void()> cancel_;
    };

    // The engine's dispatcher, made on first use.
    static GameEvents& Of(eng::Engine& engine) {
        if (GameEvents* events = engine.Service<GameEvents>()) return *events;
        auto made = std::make_shared<GameEvents>();
        engine.SetService<GameEvents>(made);
        return *made;
    }
    // Raises on the engine's dispatcher, if anyone ever subscribed there.
    template <class E>
    static void Raise(eng::Engine& engine, const E& event) {
        if (GameEvents* events = engine.Service<GameEvents>()) events->Raise(event);
    }

    template <class E>
    void Raise(const E& event) const {
        auto it = channels_->find(std::type_index(typeid(E)));
        if (it != channels_->end()) static_cast<const Channel<E>*>(it->second.get())->Invoke(event);
    }

    // The subscription ends when `into` is reset or destroyed (whichever of it and this
    // dispatcher goes first).
    template <class E>
    void Subscribe(Subscription& into, Handler<E> handler) {
        into.Reset();
        auto connection =
            std::make_shared<eng::Connection>(ChannelFor<E>().Subscribe(std::move(handler)));
        into.cancel_ = [connection] { connection->Reset(); };
    }

    template <class E>
    std::size_t ListenerCount() const {
        auto it = channels_->find(std::type_index(typeid(E)));
        return it == channels_->end() ? 0
                                      : static_cast<const Channel<E>*>(it->second.get())->Count();
    }

private:
    template <class E>
    using Channel = eng::Event<const E&>;
    using Channels = std::unordered_map<std::type_index, std::shared_ptr<void>>;

    template <class E>
    Channel<E>& ChannelFor() {
        std::shared_ptr<void>& slot = (*channels_)[std::type_index(typeid(E))];
        if (!slot) slot = std::make_shared<Channel<E>>();
        return *static_cast<Channel<E>*>(slot.get());
    }

    std::shared_ptr<Channels> channels_ = std::make_shared<Channels>();
};
