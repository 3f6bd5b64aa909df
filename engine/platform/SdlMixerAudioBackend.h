#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Plays clips on an SDL2_mixer device. Each clip is converted to the device's format once and
// kept; every play takes a free mixer channel, so sounds layer and none is ever cut. When every
// channel is busy the channel count is doubled, up to kMaxChannels; past that a new sound is
// dropped with a warning.
//
// Destroy it (Audio::SetBackend(nullptr)) before SDL_Quit: it closes the device it opened.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kDefaultChannels = 32;
    static constexpr int kMaxChannels = 256;

    struct Options {
        int frequency = 44100;
        int speakers = 2;
        int chunkSize = 1024;  // samples per mix; smaller is less latency, more wake-ups
        int channels = kDefaultChannels;
    };

    // Opens the default device, else SDL's "dummy" driver (a machine without a sound card).
    // Null, with the reason in the log, when neither opens: the caller stays silent then.
    [[nodiscard]] static std::unique_ptr<SdlMixerAudioBackend> Open(const Options& options);
    [[nodiscard]] static std::unique_ptr<SdlMixerAudioBackend> Open() { return Open(Options{}); }

    // Only Open can make the token: a backend always stands for an opened device.
    class OpenedDevice {
        friend class SdlMixerAudioBackend;
        OpenedDevice() = default;
    };
    SdlMixerAudioBackend(OpenedDevice, std::string driver, int frequency, std::uint16_t format, int speakers,
                         int channels);
    ~SdlMixerAudioBackend() override;

    void Play(const AudioClip& clip, float volume) override;
    void Preload(const AudioClip& clip) override;

    [[nodiscard]] const std::string& driverName() const noexcept { return m_Driver; }
    [[nodiscard]] int channelCount() const noexcept { return m_Channels; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const noexcept;
    };
    // The device-format samples and the chunk that points into them without owning them.
    struct CachedChunk {
        std::vector<std::uint8_t> pcm;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();

    std::string m_Driver;
    int m_Frequency;
    std::uint16_t m_Format;
    int m_Speakers;
    int m_Channels;
    std::unordered_map<std::uint64_t, CachedChunk> m_Chunks;  // by AudioClip::id()
};

}  // namespace engine
