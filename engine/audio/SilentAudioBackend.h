#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and remembers the latest requests, so tests and headless runs can see what would
// have been heard. The default backend. The record is bounded and reserved up front, so that a
// long headless run neither grows nor allocates as it plays.
class SilentAudioBackend final : public AudioBackend {
public:
    // Plays kept; the oldest is forgotten to make room for a new one.
    static constexpr std::size_t kMaxRecords = 256;

    struct PlayRecord {
        AudioClip clip;  // shares the clip's samples; copying it allocates nothing
        float volume = 0.0f;
        std::int64_t frame = 0;  // Time::frameCount() when it was played

        [[nodiscard]] const std::string& clipName() const noexcept { return clip.name(); }
    };

    SilentAudioBackend();

    void Play(const AudioClip& clip, float volume) override;

    // The latest plays, oldest first: at most kMaxRecords.
    [[nodiscard]] const std::vector<PlayRecord>& plays() const noexcept { return m_Plays; }
    // Every play since construction or the last Clear, the forgotten ones included.
    [[nodiscard]] std::int64_t playCount() const noexcept { return m_PlayCount; }
    // How many of the kept plays were of the named clip.
    [[nodiscard]] int Count(std::string_view clipName) const noexcept;
    void Clear() noexcept;

private:
    std::vector<PlayRecord> m_Plays;
    std::int64_t m_PlayCount = 0;
};

}  // namespace engine
