#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and remembers every request, so tests and headless runs can see what would have
// been heard. The default backend.
class SilentAudioBackend final : public AudioBackend {
public:
    struct PlayRecord {
        std::string clipName;
        float volume = 0.0f;
        std::int64_t frame = 0;  // Time::frameCount() when it was played
    };

    void Play(const AudioClip& clip, float volume) override;

    [[nodiscard]] const std::vector<PlayRecord>& plays() const noexcept { return m_Plays; }
    [[nodiscard]] int Count(std::string_view clipName) const noexcept;
    void Clear() noexcept { m_Plays.clear(); }

private:
    std::vector<PlayRecord> m_Plays;
};

}  // namespace engine
