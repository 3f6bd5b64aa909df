#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// Mixes one-shot voices into an interleaved float buffer for an audio device. A voice plays its
// samples (already in the output's rate and channel layout, and kept alive by the caller) once,
// from start to end, at its own volume, layered over the others; nothing cuts it short. When
// every voice is busy the voice count doubles, up to the maximum; past that Start refuses.
//
// Not thread-safe: a device backend calls Start on the game's thread and Mix on the device's,
// both under the device's lock. Mix never allocates.
class VoiceMixer {
public:
    // Throws std::invalid_argument unless 1 <= voices <= maxVoices.
    VoiceMixer(int voices, int maxVoices);

    // Starts a voice; volume is clamped to [0, 1]. False, with nothing started, when every voice
    // is busy and there may be no more. Empty samples start nothing and succeed.
    bool Start(std::span<const float> samples, float volume);
    // Writes the sum of the playing voices, clamped to [-1, 1], over all of out, and moves them on;
    // a voice that reaches its end frees itself.
    void Mix(std::span<float> out) noexcept;

    [[nodiscard]] int voiceCount() const noexcept { return static_cast<int>(m_Voices.size()); }
    [[nodiscard]] int playingCount() const noexcept;

private:
    struct Voice {
        std::span<const float> samples;  // empty: free
        std::size_t position = 0;
        float volume = 0.0f;
    };

    std::vector<Voice> m_Voices;
    int m_MaxVoices;
};

}  // namespace engine
