#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A mono sound held in memory: a cheap handle to shared, immutable samples. A default-constructed
// clip is "none"; playing it does nothing. The game's sounds are synthesised by code, so clips are
// made from sample buffers rather than loaded from files.
class AudioClip {
public:
    AudioClip() noexcept = default;

    // Samples in [-1, 1]. Throws std::invalid_argument for a sample rate that is not positive.
    [[nodiscard]] static AudioClip FromSamples(std::string name, int sampleRate, std::vector<float> samples);
    // 16-bit samples, converted to float once here so every backend sees one format.
    [[nodiscard]] static AudioClip FromSamples(std::string name, int sampleRate,
                                               std::span<const std::int16_t> samples);

    // True for "none" and for a clip without samples: there is nothing to hear.
    [[nodiscard]] bool empty() const noexcept { return m_Data == nullptr || m_Data->samples.empty(); }
    explicit operator bool() const noexcept { return !empty(); }

    [[nodiscard]] const std::string& name() const noexcept;
    [[nodiscard]] int sampleRate() const noexcept { return m_Data ? m_Data->sampleRate : 0; }
    [[nodiscard]] std::size_t sampleCount() const noexcept { return m_Data ? m_Data->samples.size() : 0; }
    [[nodiscard]] float length() const noexcept;
    [[nodiscard]] std::span<const float> samples() const noexcept;

    // Identifies the sample data: copies of one clip share it, clips made separately never do
    // (0 for none). Backends key their converted buffers on it.
    [[nodiscard]] std::uint64_t id() const noexcept { return m_Data ? m_Data->id : 0; }

    friend bool operator==(const AudioClip& a, const AudioClip& b) noexcept { return a.m_Data == b.m_Data; }

private:
    struct Data {
        std::string name;
        int sampleRate = 0;
        std::vector<float> samples;
        std::uint64_t id = 0;
    };
    explicit AudioClip(std::shared_ptr<const Data> data) noexcept : m_Data(std::move(data)) {}

    std::shared_ptr<const Data> m_Data;
};

}  // namespace engine
