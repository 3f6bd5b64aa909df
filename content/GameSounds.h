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
inline constexpr const char* kButtonClickSound = "se_button_click";
inline constexpr std::array kGameSoundNames = {kWinJingleSound,   kLoseToneSound,      kLandingBonkSound,
                                               kLandingDingSound, kCountdownBeepSound, kButtonClickSound};
inline constexpr int kGameSoundSampleRate = 22050;

// The countdown is one clip started with its first picture that beeps with every picture, so it
// is cut to the shipped countdown: this many pictures (3, 2, 1 and the start), each shown for
// kCountdownPictureSeconds of game time, stepped in ticks of kCountdownTickSeconds. A picture
// changes on the first tick at which its time has run out, so a beep's place is a whole number
// of ticks. The last picture gets the long, high beep.
inline constexpr int kCountdownPictures = 4;
inline constexpr float kCountdownPictureSeconds = 1.0f;
inline constexpr float kCountdownTickSeconds = 1.0f / 60.0f;
// The ticks after the clip's start at which each picture appears, beeps included.
[[nodiscard]] std::array<int, kCountdownPictures> CountdownBeepTicks();

// Synthesises every game sound afresh (mono, kGameSoundSampleRate), in kGameSoundNames order.
[[nodiscard]] std::vector<engine::AudioClip> SynthesizeGameSounds();

// Registers the game sounds in the SoundLibrary; only the first call synthesises them.
void RegisterGameSounds();
// Registers sounds that SynthesizeGameSounds made beforehand (elsewhere, such as on a worker
// thread while the window opens), unless the game sounds are registered already.
void RegisterGameSounds(std::vector<engine::AudioClip> synthesized);

}  // namespace content
