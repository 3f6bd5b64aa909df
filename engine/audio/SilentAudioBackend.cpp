#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

SilentAudioBackend::SilentAudioBackend() {
    m_Plays.reserve(kMaxRecords);
}

void SilentAudioBackend::Play(const AudioClip& clip, float volume) {
    // Within the reserved capacity: the erase moves the records down and never shrinks it.
    if (m_Plays.size() == kMaxRecords) m_Plays.erase(m_Plays.begin());
    m_Plays.push_back({clip, volume, Time::frameCount()});
    ++m_PlayCount;
}

int SilentAudioBackend::Count(std::string_view clipName) const noexcept {
    return static_cast<int>(std::count_if(m_Plays.begin(), m_Plays.end(),
                                          [&](const PlayRecord& p) { return p.clipName() == clipName; }));
}

void SilentAudioBackend::Clear() noexcept {
    m_Plays.clear();
    m_PlayCount = 0;
}

}  // namespace engine
