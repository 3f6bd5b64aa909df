#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

// The game's sound effects are synthesised rather than recorded: short, distinct and identical
// on every run. These are the names the SEParam asset refers to.
inline constexpr const char* kWinJingleSound = "se_win_jingle";
inline constexpr const char* kLoseToneSound = "se_lose_tone";
inline constexpr const char* kLandingBonkSound = "se_landing_bonk";
inline constexpr const char* kLandingDingSound = "se_landing_ding";
inline constexpr const char* kCountdownBeepSound = "se_countdown_beep";
inline constexpr std::array kGameSoundNames = {kWinJingleSound, kLoseToneSound, kLandingBonkSound,
                                               kLandingDingSound, kCountdownBeepSound};
inline constexpr int kGameSoundSampleRate = 22050;

// Synthesises every game sound afresh (mono, kGameSoundSampleRate), in kGameSoundNames order.
[[nodiscard]] std::vector<engine::AudioClip> SynthesizeGameSounds();

// Registers the game sounds in the SoundLibrary; only the first call synthesises them.
void RegisterGameSounds();
// Registers sounds that SynthesizeGameSounds made beforehand (elsewhere, such as on a worker
// thread while the window opens), unless the game sounds are registered already.
void RegisterGameSounds(std::vector<engine::AudioClip> synthesized);

}  // namespace content
