#pragma once
// Whether the device has any network to reach: an interface that is up and running, is not the
// loopback, and has an address. It says nothing of whether a given server answers.
#include <atomic>

namespace eng {

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual bool Reachable() const = 0;
};

class InterfaceReachability : public INetworkReachability {
public:
    bool Reachable() const override;
};

// The interfaces' answer unless told otherwise (the headless `network on|off|auto`, tests).
class ScriptedReachability : public INetworkReachability {
public:
    enum class Mode { Auto, On, Off };
    bool Reachable() const override;
    void Set(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

private:
    std::atomic<Mode> mode_{Mode::Auto};
    InterfaceReachability real_;
};

}  // namespace eng
