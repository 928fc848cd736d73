/*
 * Steers at most one device voice per component: starting a sound stops the previous one and
 * stores the new id. sentVolume_ remembers the volume last handed over, and a negative value tells
 * Update to leave the voice alone.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace eng {

IAudioDevice* AudioSource::Device() const {
    return gameObject() ? engine().Service<IAudioDevice>() : nullptr;
}

void AudioSource::Play() {
    IAudioDevice* d = Device();
    if (!d) return;
    if (voice_) d->Stop(voice_);
    float v = std::clamp(volume, 0.0f, 1.0f);
    // Without a clip the old sound has still been stopped, and the source is left with no voice.
    voice_ = clip ? d->Play(clip, v, loop, group) : 0;
    sentVolume_ = v;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale) {
    IAudioDevice* d = Device();
    if (!d || !other) return;
    if (voice_) d->Stop(voice_);
    // Clamped after multiplying, so a volume of 0.8 scaled by 2 plays at 1.
    float v = std::clamp(volume * volumeScale, 0.0f, 1.0f);
    voice_ = d->Play(other, v, false, group);
    sentVolume_ = -1.0f;  // a one-shot keeps its own volume
}

void AudioSource::Stop() {
    if (IAudioDevice* d = Device(); d && voice_) d->Stop(voice_);
    // Clearing the id makes a repeated Stop harmless, as when OnDestroy follows OnDisable.
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    IAudioDevice* d = Device();
    // The id outlives a sound that ends by itself, so the device has to be asked.
    return d && voice_ && d->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Update() {
    // Volume changes made while playing reach the device once.
    if (!voice_ || sentVolume_ < 0.0f) return;
    float v = std::clamp(volume, 0.0f, 1.0f);
    if (v == sentVolume_) return;
    if (IAudioDevice* d = Device()) d->SetVolume(voice_, v);
    sentVolume_ = v;
}

void AudioSource::OnCloned() {
    // A copy starts silent; it must not steer the original's voice.
    voice_ = 0;
    sentVolume_ = -1.0f;
}

}  // namespace eng
