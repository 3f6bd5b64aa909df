/*
 * Plays clips through SDL2_mixer. Open brings the mixer up, on the dummy driver if need be, and
 * reads back the values it really runs with. Play and Preload both go through ChunkFor, which
 * converts a clip to that format on first use and keeps the result under the clip's id; Play then
 * takes a channel from FreeChannel and starts the chunk on it. Converted chunks stay until the
 * destructor, which must stop the channels before it frees them.
 */
#include "engine/platform/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Starts SDL audio and opens the mixer on it; false (audio shut again) when either fails.
bool OpenMixer(const SdlMixerAudioBackend::Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.speakers, options.chunkSize) == 0) {
        return true;
    }
    // Gives back the reference just taken; once audio is fully down, the next start reads the
    // driver hint afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(const Options& options) {
    if (!OpenMixer(options)) {
        // SDL does not fall back by itself when the default device (ALSA without a sound card)
        // will not open; the dummy driver keeps timing and mixing real without any output.
        Debug::LogWarning("No audio device ({}); using the dummy audio driver", SDL_GetError());
        // Override priority makes the hint win even over an SDL_AUDIODRIVER environment variable.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenMixer(options)) {
            Debug::LogError("Cannot open audio, not even the dummy driver: {}", SDL_GetError());
            return nullptr;
        }
    }
    int frequency = 0;
    Uint16 format = 0;
    int speakers = 0;
    // The device may differ from what was asked for, and ChunkFor has to convert to the real
    // values.
    Mix_QuerySpec(&frequency, &format, &speakers);
    const int channels = Mix_AllocateChannels(std::clamp(options.channels, 1, kMaxChannels));
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::make_unique<SdlMixerAudioBackend>(OpenedDevice{}, driver != nullptr ? driver : "", frequency,
                                                  format, speakers, channels);
}

SdlMixerAudioBackend::SdlMixerAudioBackend(OpenedDevice, std::string driver, int frequency,
                                           std::uint16_t format, int speakers, int channels)
    : m_Driver(std::move(driver)),
      m_Frequency(frequency),
      m_Format(format),
      m_Speakers(speakers),
      m_Channels(channels) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // The mixer may still be reading a chunk: stop every channel before freeing any.
    Mix_HaltChannel(-1);
    // Members are destroyed only after this body, when the mixer is closed already, so the chunks
    // are freed by hand here.
    m_Chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const noexcept {
    Mix_FreeChunk(chunk);
}

void SdlMixerAudioBackend::Preload(const AudioClip& clip) {
    if (!clip.empty()) (void)ChunkFor(clip);
}

void SdlMixerAudioBackend::Play(const AudioClip& clip, float volume) {
    if (clip.empty()) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    // Picked before playing, because the volume has to be on the channel when the sound starts:
    // 0.5 becomes 64 of 128.
    const int channel = FreeChannel();
    if (channel < 0) {
        Debug::LogWarning("All {} audio channels are busy; '{}' is not played", m_Channels, clip.name());
        return;
    }
    // The volume belongs to the channel, not the chunk, so each layer of one clip keeps its own.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        Debug::LogWarning("Cannot play '{}': {}", clip.name(), Mix_GetError());
    }
}

// Returns an idle channel, or -1 when all are busy at the limit. Growing leaves running sounds
// alone: 100 channels become 200, then 256 rather than 400.
int SdlMixerAudioBackend::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && m_Channels < kMaxChannels) {
        m_Channels = Mix_AllocateChannels(std::min(m_Channels * 2, kMaxChannels));
        channel = Mix_GroupAvailable(-1);
    }
    return channel;
}

// The returned chunk belongs to the cache. Null means failure, which is not remembered, so the
// next call converts again.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClip& clip) {
    if (auto found = m_Chunks.find(clip.id()); found != m_Chunks.end()) return found->second.chunk.get();

    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate(), m_Format,
                                                 static_cast<Uint8>(m_Speakers), m_Frequency);
    if (stream == nullptr) {
        Debug::LogWarning("Cannot convert '{}' for the audio device: {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    const std::span<const float> samples = clip.samples();
    CachedChunk cached;
    // Without the flush the stream would hold back the last samples while it waits for more input.
    if (SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size_bytes())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        cached.pcm.resize(static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
        const int got = SDL_AudioStreamGet(stream, cached.pcm.data(), static_cast<int>(cached.pcm.size()));
        cached.pcm.resize(static_cast<std::size_t>(std::max(0, got)));
    }
    SDL_FreeAudioStream(stream);
    if (cached.pcm.empty()) {
        Debug::LogWarning("Cannot convert '{}' for the audio device: {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    // The mixer keeps a bare pointer into pcm, so that buffer must outlive the chunk and never be
    // resized again.
    cached.chunk.reset(Mix_QuickLoad_RAW(cached.pcm.data(), static_cast<Uint32>(cached.pcm.size())));
    if (!cached.chunk) {
        Debug::LogWarning("Cannot load '{}' into the mixer: {}", clip.name(), Mix_GetError());
        return nullptr;
    }
    // Taken before the move empties cached. Moving the vector hands over its buffer, so the
    // chunk's pointer into it stays right.
    Mix_Chunk* chunk = cached.chunk.get();
    m_Chunks.emplace(clip.id(), std::move(cached));
    return chunk;
}

}  // namespace engine
