/*
 * Plays a named effect at a world position. Awake copies Effects into a lookup by name, and the
 * shorter Play overloads fill in position and volume for the full one, which picks a clip and sets
 * up a pooled emitter. If the name, pool, emitter or source is missing, the call ends without a
 * sound.
 */
#include "core/AudioManager.h"

#include "core/ObjectPool.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"

namespace {
constexpr const char* kAudioSourcePool = "Audio Source";
}

void AudioManager::Awake() {
    if (!RegisterInstance(this)) return;
    for (const SoundEffect& effect : Effects) {
        if (!sfxLookup.emplace(effect.Name, effect.Clips).second)
            eng::Log::Warning("Sound effect \"" + effect.Name +
                              "\" is defined twice; the first one is kept.");
    }
}

void AudioManager::OnDestroy() {
    UnregisterInstance(this);
}

void AudioManager::Play(std::string_view effectName) {
    eng::Camera* camera = engine().mainCamera();
    // Without a main camera the sound is placed at the world origin.
    Play(effectName, camera ? camera->transform().position() : eng::vec3(0.0f), 1.0f);
}

void AudioManager::Play(std::string_view effectName, eng::vec3 position) {
    Play(effectName, position, 1.0f);
}

void AudioManager::Play(std::string_view effectName, eng::vec3 position, float volume) {
    auto it = sfxLookup.find(effectName);
    // A name with no clips stops here too, before an emitter is taken and before an index is drawn
    // from an empty list.
    if (it == sfxLookup.end() || it->second.empty()) return;
    ObjectPool* pool = ObjectPool::Instance();
    if (!pool) return;
    eng::GameObject* emitter = pool->GetFromPool(kAudioSourcePool);
    if (!emitter) return;
    eng::AudioSource* source = emitter->GetComponent<eng::AudioSource>();
    if (!source) {
        // The emitter is already out of the pool, so it has to be given back on this early exit.
        pool->ReturnToPool(emitter);
        return;
    }
    const auto& clips = it->second;
    // Relies on Range excluding its upper bound: three clips must give 0, 1 or 2.
    source->clip =
        clips[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(clips.size())))];
    emitter->transform().SetPosition(position);
    source->volume = volume;
    source->Play();
}
