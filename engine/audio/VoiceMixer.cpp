/*
 * Keeps a pool of voice slots that Start fills and Mix drains, an empty span marking a free slot.
 * Mix adds each busy slot's samples to the buffer and advances its position. A finished slot is
 * emptied there, which is how Start finds room again.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

VoiceMixer::VoiceMixer(int voices, int maxVoices) : m_MaxVoices(maxVoices) {
    if (voices < 1 || voices > maxVoices)
        throw std::invalid_argument("VoiceMixer needs between 1 and maxVoices voices");
    m_Voices.resize(static_cast<std::size_t>(voices));
}

bool VoiceMixer::Start(std::span<const float> samples, float volume) {
    if (samples.empty()) return true;
    auto free =
        std::find_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return v.samples.empty(); });
    if (free == m_Voices.end()) {
        if (voiceCount() >= m_MaxVoices) return false;
        const std::size_t busy = m_Voices.size();
        // No slot was free, so the first new one sits at the old size: 4 busy voices with a
        // maximum of 6 grow to 6, and slot 4 is taken. Resizing invalidates the iterator, hence
        // the lookup by index.
        m_Voices.resize(std::min(busy * 2, static_cast<std::size_t>(m_MaxVoices)));
        free = m_Voices.begin() + static_cast<std::ptrdiff_t>(busy);
    }
    *free = {samples, 0, std::clamp(volume, 0.0f, 1.0f)};
    return true;
}

void VoiceMixer::Mix(std::span<float> out) noexcept {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : m_Voices) {
        if (voice.samples.empty()) continue;
        const std::size_t count = std::min(out.size(), voice.samples.size() - voice.position);
        const float* in = voice.samples.data() + voice.position;
        for (std::size_t i = 0; i < count; ++i) out[i] += in[i] * voice.volume;
        voice.position += count;
        if (voice.position == voice.samples.size()) voice = {};
    }
    // Clamped only after the whole sum: 0.8 + 0.7 - 0.6 gives 0.9, where clamping after each voice
    // would give 0.4.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

int VoiceMixer::playingCount() const noexcept {
    return static_cast<int>(
        std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return !v.samples.empty(); }));
}

}  // namespace engine
