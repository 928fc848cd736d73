/*
 * Ties a mixer, a sound bank and an output device together and registers them as engine services.
 * Named sounds are looked up in the bank and started on the device, while group gains flow from
 * the mixer to the device, guarded by a version number. A volume changed on the mixer reaches the
 * device at the next Update, which the render hook calls.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SoundSynth.h"

namespace eng {

AudioSystem::AudioSystem(std::shared_ptr<IAudioDevice> device, std::shared_ptr<SoundBank> bank)
    : mixer_(std::make_shared<AudioMixer>()),
      bank_(bank ? std::move(bank) : std::make_shared<SoundBank>(SoundSynth::Provider())),
      device_(device ? std::move(device) : std::make_shared<NullAudioDevice>()) {
    // pushedVersion_ starts at 0 and a new mixer at 1, so this push is not skipped and the device
    // has its gains before the first sound.
    PushGains();
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Install(Engine& engine, std::shared_ptr<IAudioDevice> device) {
    auto system = std::make_shared<AudioSystem>(std::move(device));
    AudioSystem* raw = system.get();
    raw->hook_ = engine.beforeRender.Subscribe(
        [raw, &engine] { raw->Update(engine.time().unscaledDeltaTime); });
    engine.SetService<IAudioDevice>(raw->device_);
    engine.SetService<AudioMixer>(raw->mixer_);
    engine.SetService<SoundBank>(raw->bank_);
    // Last: replacing an earlier system ends its frame hook.
    engine.SetService<AudioSystem>(std::move(system));
    return *raw;
}

VoiceId AudioSystem::PlaySound(const std::string& name, float volume, int variant,
                               const std::string& group) {
    const SoundBank::ClipList& clips = bank_->Clips(name);
    if (clips.empty()) return 0;
    int n = static_cast<int>(clips.size());
    // A variant past the end wraps: 5 with three clips gives index 2. The empty check above keeps
    // n from being zero here.
    int i = variant < 0 ? Random::Range(0, n) : variant % n;
    return device_->Play(clips[static_cast<std::size_t>(i)], volume, false, group);
}

VoiceId AudioSystem::PlayMusic(const std::string& name, float volume) {
    auto clip = bank_->Get(name);
    return clip ? device_->Play(clip, volume, true, "Music") : 0;
}

void AudioSystem::PushGains() {
    if (pushedVersion_ == mixer_->version()) return;
    for (const auto& entry : mixer_->groups())
        device_->SetGroupGain(entry.first, mixer_->GroupGain(entry.first));
    pushedVersion_ = mixer_->version();
}

void AudioSystem::Update(float realDeltaSeconds) {
    PushGains();
    device_->Update(realDeltaSeconds);
}

}  // namespace eng
