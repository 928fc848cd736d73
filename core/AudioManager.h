#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/SingleInstance.h"
#include "platform/StringMap.h"

namespace eng {
class AudioClip;
}

// A named sound with one or more recordings; one is picked at random each time.
struct SoundEffect {
    std::string Name;
    std::vector<std::shared_ptr<eng::AudioClip>> Clips;
};

// Plays named sound effects through pooled "Audio Source" emitters.
class AudioManager : public eng::Component, public eng::SingleInstance<AudioManager> {
    ENG_COMPONENT(AudioManager)
public:
    std::vector<SoundEffect> Effects;
    eng::StringMap<std::vector<std::shared_ptr<eng::AudioClip>>> sfxLookup;

    // At the main camera's position, volume 1.
    void Play(std::string_view effectName);
    void Play(std::string_view effectName, eng::vec3 position);
    // A name that is not in the lookup plays nothing.
    void Play(std::string_view effectName, eng::vec3 position, float volume);

    void Awake() override;
    void OnDestroy() override;
};
