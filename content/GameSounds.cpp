#include "content/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "content/SoundLibrary.h"
#include "engine/core/Math.h"

namespace content {
namespace {

using Samples = std::vector<float>;

constexpr float kRate = static_cast<float>(kGameSoundSampleRate);
// Every tone fades out over its last few milliseconds so that no sound ends in a click.
constexpr float kRelease = 0.008f;

struct Tone {
    float start = 0.0f;   // seconds into the clip
    float length = 0.1f;  // seconds
    float fromHz = 440.0f;
    float toHz = 440.0f;     // glides exponentially from fromHz
    float attack = 0.004f;   // seconds of linear rise
    float decay = 0.0f;      // time constant of the exponential fall; 0 holds the level
    float overtone2 = 0.0f;  // level of the second harmonic
    float overtone3 = 0.0f;  // level of the third harmonic
    float gain = 1.0f;
};

Samples Silence(float seconds) {
    return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

float Envelope(const Tone& t, float time) {
    float level = t.attack > 0.0f ? std::min(1.0f, time / t.attack) : 1.0f;
    if (t.decay > 0.0f) level *= std::exp(-time / t.decay);
    const float untilEnd = t.length - time;
    if (untilEnd < kRelease) level *= std::max(0.0f, untilEnd / kRelease);
    return level;
}

void AddTone(Samples& out, const Tone& t) {
    const auto first = static_cast<std::size_t>(std::lround(t.start * kRate));
    const auto count = static_cast<std::size_t>(std::lround(t.length * kRate));
    const float glide = std::log(t.toHz / t.fromHz);
    // Phase is accumulated rather than computed from the time, so that a glide stays smooth.
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float time = static_cast<float>(i) / kRate;
        const float hz = t.fromHz * std::exp(glide * time / t.length);
        phase += 2.0 * static_cast<double>(engine::Mathf::PI) * hz / kRate;
        const auto p = static_cast<float>(phase);
        const float wave = std::sin(p) + t.overtone2 * std::sin(2.0f * p) + t.overtone3 * std::sin(3.0f * p);
        out[first + i] += t.gain * Envelope(t, time) * wave;
    }
}

// A short, dull knock of filtered noise, from a fixed seed.
void AddKnock(Samples& out, float length, float gain, float decay) {
    std::uint32_t state = 0x2545F491u;
    float filtered = 0.0f;
    const auto count = std::min(out.size(), static_cast<std::size_t>(std::lround(length * kRate)));
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        filtered += 0.15f * (white - filtered);  // one-pole low-pass: a thud, not a hiss
        const float time = static_cast<float>(i) / kRate;
        out[i] += gain * std::exp(-time / decay) * filtered;
    }
}

engine::AudioClip Finish(const char* name, Samples samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.0f) {
        const float scale = 0.8f / peak;  // leaves headroom for sounds that overlap
        for (float& s : samples) s *= scale;
    }
    return engine::AudioClip::FromSamples(name, kGameSoundSampleRate, std::move(samples));
}

// Two bright rising notes, G5 then C6.
engine::AudioClip WinJingle() {
    Samples s = Silence(0.46f);
    AddTone(s, {.start = 0.0f,
                .length = 0.15f,
                .fromHz = 784.0f,
                .toHz = 784.0f,
                .decay = 0.12f,
                .overtone2 = 0.35f,
                .overtone3 = 0.2f});
    AddTone(s, {.start = 0.13f,
                .length = 0.33f,
                .fromHz = 1046.5f,
                .toHz = 1046.5f,
                .decay = 0.18f,
                .overtone2 = 0.35f,
                .overtone3 = 0.2f});
    return Finish(kWinJingleSound, std::move(s));
}

// A low, warm tone sliding down an octave, with a quieter one a minor third below it.
engine::AudioClip LoseTone() {
    Samples s = Silence(0.6f);
    AddTone(s, {.length = 0.6f,
                .fromHz = 330.0f,
                .toHz = 165.0f,
                .attack = 0.02f,
                .decay = 0.35f,
                .overtone2 = 0.5f,
                .overtone3 = 0.25f});
    AddTone(s, {.length = 0.6f,
                .fromHz = 277.0f,
                .toHz = 138.5f,
                .attack = 0.02f,
                .decay = 0.35f,
                .overtone2 = 0.3f,
                .gain = 0.4f});
    return Finish(kLoseToneSound, std::move(s));
}

// A soft "bonk": a fast falling low pitch over a dull knock.
engine::AudioClip LandingBonk() {
    Samples s = Silence(0.25f);
    AddTone(s, {.length = 0.25f,
                .fromHz = 180.0f,
                .toHz = 70.0f,
                .attack = 0.002f,
                .decay = 0.06f,
                .overtone2 = 0.15f});
    AddKnock(s, 0.05f, 0.5f, 0.012f);
    return Finish(kLandingBonkSound, std::move(s));
}

// A clear bell-like "ding" on E6, with the slightly out-of-tune partial that makes a bell.
engine::AudioClip LandingDing() {
    Samples s = Silence(0.5f);
    AddTone(s, {.length = 0.5f,
                .fromHz = 1318.5f,
                .toHz = 1318.5f,
                .attack = 0.002f,
                .decay = 0.15f,
                .overtone2 = 0.3f,
                .overtone3 = 0.15f});
    AddTone(s, {.length = 0.2f,
                .fromHz = 1318.5f * 2.76f,
                .toHz = 1318.5f * 2.76f,
                .attack = 0.002f,
                .decay = 0.05f,
                .gain = 0.2f});
    return Finish(kLandingDingSound, std::move(s));
}

// Plain, steady A5 beeps, one per count picture, and an octave higher and longer for the start.
engine::AudioClip CountdownBeeps() {
    constexpr float kBeep = 0.16f;
    constexpr float kStartBeep = 0.5f;
    const std::array<int, kCountdownPictures> ticks = CountdownBeepTicks();
    const float last = static_cast<float>(ticks.back()) * kCountdownTickSeconds;
    Samples s = Silence(last + kStartBeep);
    for (std::size_t i = 0; i + 1 < ticks.size(); ++i) {
        AddTone(s, {.start = static_cast<float>(ticks[i]) * kCountdownTickSeconds,
                    .length = kBeep,
                    .fromHz = 880.0f,
                    .toHz = 880.0f,
                    .attack = 0.005f});
    }
    AddTone(s, {.start = last,
                .length = kStartBeep,
                .fromHz = 1760.0f,
                .toHz = 1760.0f,
                .attack = 0.005f,
                .decay = 0.25f,
                .overtone2 = 0.2f});
    return Finish(kCountdownBeepSound, std::move(s));
}

// A short, dry tick: a few milliseconds of a high tone over a tiny knock, like a switch.
engine::AudioClip ButtonClick() {
    Samples s = Silence(0.05f);
    AddTone(s, {.length = 0.05f,
                .fromHz = 2400.0f,
                .toHz = 1600.0f,
                .attack = 0.001f,
                .decay = 0.008f,
                .overtone2 = 0.2f});
    AddKnock(s, 0.03f, 0.4f, 0.004f);
    return Finish(kButtonClickSound, std::move(s));
}

}  // namespace

std::array<int, kCountdownPictures> CountdownBeepTicks() {
    // The countdown adds each tick's time to a float and moves on once a picture's share is
    // reached; counting the same way lands on the same ticks.
    int ticksPerPicture = 0;
    float elapsed = 0.0f;
    do {
        elapsed += kCountdownTickSeconds;
        ++ticksPerPicture;
    } while (elapsed / kCountdownPictureSeconds < 1.0f);
    std::array<int, kCountdownPictures> ticks{};
    for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i] = static_cast<int>(i) * ticksPerPicture;
    return ticks;
}

std::vector<engine::AudioClip> SynthesizeGameSounds() {
    return {WinJingle(), LoseTone(), LandingBonk(), LandingDing(), CountdownBeeps(), ButtonClick()};
}

namespace {

bool AreGameSoundsRegistered() {
    return std::all_of(kGameSoundNames.begin(), kGameSoundNames.end(),
                       [](const char* name) { return SoundLibrary::Contains(name); });
}

}  // namespace

void RegisterGameSounds() {
    if (!AreGameSoundsRegistered()) RegisterGameSounds(SynthesizeGameSounds());
}

void RegisterGameSounds(std::vector<engine::AudioClip> synthesized) {
    if (AreGameSoundsRegistered()) return;
    for (const engine::AudioClip& clip : synthesized) SoundLibrary::Register(clip.name(), clip);
}

}  // namespace content
