/*
 * Keeps clip lists by name and asks the provider for a missing one at the first lookup; Get, Has
 * and VariantCount all go through Clips, so a mere question can make a sound.
 */
#include "platform/audio/SoundBank.h"

namespace eng {

void SoundBank::Add(const std::string& name, std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    std::lock_guard<std::mutex> lock(mutex_);
    clips_[name].push_back(std::move(clip));
}

const SoundBank::ClipList& SoundBank::Clips(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    ClipList made;
    if (provider_) {
        // Unlocked so that a slow provider holds up no other lookup; if another thread stores the
        // name meanwhile, try_emplace keeps that list and drops this one.
        lock.unlock();
        made = provider_(name);
        lock.lock();
    }
    // Unknown names are remembered as empty so they are not asked for again.
    return clips_.try_emplace(name, std::move(made)).first->second;
}

std::shared_ptr<AudioClip> SoundBank::Get(const std::string& name, int variant) {
    const ClipList& list = Clips(name);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    // Negative variants wrap too: with 3 clips, -1 gives -1 + 3 = 2.
    int i = ((variant % n) + n) % n;
    return list[static_cast<std::size_t>(i)];
}

bool SoundBank::Has(const std::string& name) {
    return !Clips(name).empty();
}

std::vector<std::string> SoundBank::names() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [n, list] : clips_)
        if (!list.empty()) out.push_back(n);
    return out;
}

}  // namespace eng
