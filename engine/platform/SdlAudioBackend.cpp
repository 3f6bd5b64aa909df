#include "engine/platform/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Debug.h"

namespace engine {

void SdlAudioBackend::OpenResult::Log() const {
    if (backend) {
        if (!fallbackReason.empty())
            Debug::LogWarning("No audio device ({}); using the dummy audio driver", fallbackReason);
    } else if (fallbackReason.empty()) {
        Debug::LogError("Cannot open audio ({}); the game stays silent", error);
    } else {
        Debug::LogError("Cannot open audio (device: {}; dummy driver: {}); the game stays silent",
                        fallbackReason, error);
    }
}

SdlAudioBackend::OpenResult SdlAudioBackend::TryOpen(const Options& options) {
    OpenResult result;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        result.error = SDL_GetError();
        return result;
    }
    // From here the backend owns SDL audio: destroying it stops it again.
    auto backend = std::make_unique<SdlAudioBackend>(Token{}, options);
    if (!backend->OpenDevice(options)) {
        // SDL does not fall back by itself when the default device (ALSA without a sound card)
        // will not open; the dummy driver keeps timing and mixing real without any output. The
        // driver is swapped under the running subsystem rather than through the driver hint,
        // which is not safe to set while another thread runs SDL.
        result.fallbackReason = SDL_GetError();
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0 || !backend->OpenDevice(options)) {
            result.error = SDL_GetError();
            return result;
        }
    }
    result.backend = std::move(backend);
    return result;
}

SdlAudioBackend::SdlAudioBackend(Token, const Options& options)
    : m_Mixer(std::clamp(options.voices, 1, kMaxVoices), kMaxVoices) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for the callback to finish, so the voices' samples can go after it.
    if (m_Device != 0) SDL_CloseAudioDevice(m_Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::OpenDevice(const Options& options) {
    SDL_AudioSpec want{};
    want.freq = options.frequency;
    want.format = AUDIO_F32SYS;  // SDL converts for a device that wants another format
    want.channels = static_cast<Uint8>(options.speakers);
    want.samples = static_cast<Uint16>(options.chunkSize);
    want.callback = &SdlAudioBackend::MixInto;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) return false;
    m_Device = device;
    m_Frequency = have.freq;
    m_Speakers = have.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    m_Driver = driver != nullptr ? driver : "";
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudioBackend::MixInto(void* backend, std::uint8_t* stream, int bytes) {
    // The device's format is float: SDL hands out whole float samples.
    auto* samples = reinterpret_cast<float*>(stream);
    static_cast<SdlAudioBackend*>(backend)->m_Mixer.Mix(
        std::span<float>(samples, static_cast<std::size_t>(bytes) / sizeof(float)));
}

int SdlAudioBackend::voiceCount() const {
    SDL_LockAudioDevice(m_Device);
    const int count = m_Mixer.voiceCount();
    SDL_UnlockAudioDevice(m_Device);
    return count;
}

void SdlAudioBackend::Preload(const AudioClip& clip) {
    if (!clip.empty()) (void)PcmFor(clip);
}

void SdlAudioBackend::Play(const AudioClip& clip, float volume) {
    if (clip.empty()) return;
    const std::vector<float>* pcm = PcmFor(clip);
    if (pcm == nullptr) return;
    SDL_LockAudioDevice(m_Device);
    const bool started = m_Mixer.Start(*pcm, volume);
    SDL_UnlockAudioDevice(m_Device);
    if (!started)
        Debug::LogWarning("All {} audio voices are busy; '{}' is not played", kMaxVoices, clip.name());
}

const std::vector<float>* SdlAudioBackend::PcmFor(const AudioClip& clip) {
    if (auto found = m_Pcm.find(clip.id()); found != m_Pcm.end()) return &found->second;

    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate(), AUDIO_F32SYS,
                                                 static_cast<Uint8>(m_Speakers), m_Frequency);
    if (stream == nullptr) {
        Debug::LogWarning("Cannot convert '{}' for the audio device: {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    // A flushed stream keeps the last few hundred input samples in its resampler; a tenth of a
    // second of silence behind the clip pushes all of it out, and is cut off again below.
    const std::span<const float> samples = clip.samples();
    std::vector<float> padded(samples.begin(), samples.end());
    padded.resize(samples.size() + static_cast<std::size_t>(clip.sampleRate() / 10), 0.0f);
    std::vector<float> pcm;
    if (SDL_AudioStreamPut(stream, padded.data(), static_cast<int>(padded.size() * sizeof(float))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        pcm.resize(static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(stream))) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size() * sizeof(float)));
        pcm.resize(static_cast<std::size_t>(std::max(0, got)) / sizeof(float));
    }
    SDL_FreeAudioStream(stream);
    // The clip's own length at the device's rate, in whole frames so that every voice stays
    // aligned with the device's channels.
    const auto speakers = static_cast<std::size_t>(std::max(1, m_Speakers));
    const auto frames = static_cast<std::size_t>(
        std::llround(static_cast<double>(samples.size()) * m_Frequency / clip.sampleRate()));
    pcm.resize(std::min(pcm.size() - pcm.size() % speakers, frames * speakers));
    if (pcm.empty()) {
        Debug::LogWarning("Cannot convert '{}' for the audio device: {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    return &m_Pcm.emplace(clip.id(), std::move(pcm)).first->second;
}

}  // namespace engine
