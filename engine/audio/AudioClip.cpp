/*
 * Builds immutable clip data behind a shared handle; both factories end in the float version,
 * which checks the rate and assigns the id.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace engine {

AudioClip AudioClip::FromSamples(std::string name, int sampleRate, std::vector<float> samples) {
    if (sampleRate <= 0) {
        throw std::invalid_argument("audio clip '" + name + "' needs a positive sample rate");
    }
    // Starts at 1 because id() reports 0 for a clip without data; atomic, so clips made on
    // different threads still get distinct ids.
    static std::atomic<std::uint64_t> nextId{1};
    auto data = std::make_shared<Data>();
    data->name = std::move(name);
    data->sampleRate = sampleRate;
    data->samples = std::move(samples);
    data->id = nextId++;
    return AudioClip(std::move(data));
}

AudioClip AudioClip::FromSamples(std::string name, int sampleRate, std::span<const std::int16_t> samples) {
    std::vector<float> converted(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (std::size_t i = 0; i < samples.size(); ++i) converted[i] = static_cast<float>(samples[i]) / 32768.0f;
    return FromSamples(std::move(name), sampleRate, std::move(converted));
}

const std::string& AudioClip::name() const noexcept {
    static const std::string none;
    return m_Data ? m_Data->name : none;
}

float AudioClip::length() const noexcept {
    if (!m_Data) return 0.0f;
    // Samples over rate gives seconds: 22050 samples at 44100 last 0.5. FromSamples has already
    // rejected a zero rate.
    return static_cast<float>(m_Data->samples.size()) / static_cast<float>(m_Data->sampleRate);
}

std::span<const float> AudioClip::samples() const noexcept {
    if (!m_Data) return {};
    return m_Data->samples;
}

}  // namespace engine
