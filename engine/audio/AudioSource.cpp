#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Math.h"

namespace engine {

namespace {

// Clamp01 passes NaN through; a sound must never reach a device with one.
float SafeVolume(float v) noexcept {
    return v > 0.0f ? Mathf::Clamp01(v) : 0.0f;
}

}  // namespace

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (clip.empty()) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Cannot play '{}' on the disabled audio source '{}'", clip.name(), name());
        return;
    }
    if (m_Mute) return;
    Audio::backend().Play(clip, SafeVolume(m_Volume * volumeScale));
}

void AudioSource::SetVolume(float value) noexcept {
    m_Volume = SafeVolume(value);
}

}  // namespace engine
