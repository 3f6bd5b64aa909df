#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void SilentAudioBackend::Play(const AudioClip& clip, float volume) {
    m_Plays.push_back({clip.name(), volume, Time::frameCount()});
}

int SilentAudioBackend::Count(std::string_view clipName) const noexcept {
    return static_cast<int>(std::count_if(m_Plays.begin(), m_Plays.end(),
                                          [&](const PlayRecord& p) { return p.clipName == clipName; }));
}

}  // namespace engine
