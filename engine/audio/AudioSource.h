#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays clips through the current audio backend. One-shots are fire-and-forget: each one is
// layered over the others and runs to its end, so the source keeps no voices of its own.
class AudioSource : public Behaviour {
public:
    // Plays at volume × volumeScale, clamped to [0, 1]. An empty clip plays nothing, silently;
    // a muted source plays nothing; an inactive or disabled one plays nothing and warns.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    [[nodiscard]] float volume() const noexcept { return m_Volume; }
    void SetVolume(float value) noexcept;  // clamped to [0, 1]
    [[nodiscard]] bool mute() const noexcept { return m_Mute; }
    void SetMute(bool value) noexcept { m_Mute = value; }

private:
    float m_Volume = 1.0f;
    bool m_Mute = false;
};

}  // namespace engine
