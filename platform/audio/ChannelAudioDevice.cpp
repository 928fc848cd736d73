/*
 * Tracks which voice sits on which output channel and turns voice ids into channel numbers for the
 * derived device's hooks. An id of 0 marks a free channel, so stopping a voice, or finding in
 * Update that it ended, makes its channel available again. Volume and group gain are stored apart
 * and multiplied again when either changes.
 */
#include "platform/audio/ChannelAudioDevice.h"

#include <algorithm>

namespace eng {

VoiceId ChannelAudioDevice::Assign(int channel, float volume, const std::string& group) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.id = nextId_++;
    // Unsigned overflow lands on 0, which means no voice, so numbering restarts at kFirstId.
    if (nextId_ == 0) nextId_ = kFirstId;
    c.group = group;
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain(channel);
    return c.id;
}

int ChannelAudioDevice::ChannelOf(VoiceId id) const {
    // Free channels hold id 0, so without this check 0 would match one of them.
    if (id == 0) return -1;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id == id) return static_cast<int>(i);
    return -1;
}

int ChannelAudioDevice::FreeChannel() const {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id == 0) return static_cast<int>(i);
    return -1;
}

void ChannelAudioDevice::ApplyGain(int channel) {
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    // A boosted group can exceed 1: volume 0.5 at group gain 4 gives 2, sent as 1.
    SetChannelGain(channel, std::clamp(c.volume * GroupGain(c.group), 0.0f, 1.0f));
}

void ChannelAudioDevice::Stop(VoiceId id) {
    const int ch = ChannelOf(id);
    if (ch < 0) return;
    HaltChannel(ch);
    channels_[static_cast<std::size_t>(ch)].id = 0;
}

void ChannelAudioDevice::StopAll() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        HaltChannel(static_cast<int>(i));
        channels_[i].id = 0;
    }
}

bool ChannelAudioDevice::IsPlaying(VoiceId id) const {
    const int ch = ChannelOf(id);
    return ch >= 0 && ChannelPlaying(ch);
}

void ChannelAudioDevice::SetVolume(VoiceId id, float volume) {
    const int ch = ChannelOf(id);
    if (ch < 0) return;
    channels_[static_cast<std::size_t>(ch)].volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain(ch);
}

void ChannelAudioDevice::SetGroupGain(const std::string& group, float linear) {
    // Kept even when no voice uses the group, so a voice assigned later starts with it.
    gains_[group] = std::max(0.0f, linear);
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id && channels_[i].group == group) ApplyGain(static_cast<int>(i));
}

float ChannelAudioDevice::GroupGain(const std::string& group) const {
    auto it = gains_.find(group);
    return it == gains_.end() ? 1.0f : it->second;
}

void ChannelAudioDevice::Update(float) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id && !ChannelPlaying(static_cast<int>(i))) channels_[i].id = 0;
}

}  // namespace eng
