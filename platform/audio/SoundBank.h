#pragma once
// Named sounds, each with one or more recordings (variants to pick from). Sounds not added by
// hand are asked of an optional provider the first time they are wanted (the synthesiser), so
// a run only makes the sounds it plays.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

class SoundBank {
public:
    using ClipList = std::vector<std::shared_ptr<AudioClip>>;
    using Provider = std::function<ClipList(const std::string& name)>;

    SoundBank() = default;
    explicit SoundBank(Provider provider) : provider_(std::move(provider)) {}

    // Adds a recording to a name (a second one is a variant).
    void Add(const std::string& name, std::shared_ptr<AudioClip> clip);
    // Every recording of a name, made by the provider on first use; empty for unknown names.
    const ClipList& Clips(const std::string& name);
    // One recording (variant index wraps), or null.
    std::shared_ptr<AudioClip> Get(const std::string& name, int variant = 0);
    bool Has(const std::string& name);
    int VariantCount(const std::string& name) { return static_cast<int>(Clips(name).size()); }
    // Names with recordings made so far.
    std::vector<std::string> names() const;

private:
    Provider provider_;
    mutable std::mutex mutex_;
    std::map<std::string, ClipList, std::less<>> clips_;
};

}  // namespace eng
