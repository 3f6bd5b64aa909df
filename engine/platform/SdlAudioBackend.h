#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

// Plays clips on an SDL audio device, mixed by a VoiceMixer in the device's callback. Each clip
// is converted to the device's rate and channels once and kept; every play takes a free voice,
// so sounds layer and none is ever cut. When every voice is busy the voice count doubles, up to
// kMaxVoices; past that a new sound is dropped with a warning.
//
// Destroy it (Audio::SetBackend(nullptr)) before SDL_Quit: it closes the device it opened and
// stops the SDL audio it started.
class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int kDefaultVoices = 32;
    static constexpr int kMaxVoices = 256;

    struct Options {
        int frequency = 44100;
        int speakers = 2;
        int chunkSize = 1024;  // sample frames per mix; smaller is less latency, more wake-ups
        int voices = kDefaultVoices;
    };

    // What TryOpen did: the backend (null when nothing opened) and what the log should say.
    struct OpenResult {
        std::unique_ptr<SdlAudioBackend> backend;
        std::string fallbackReason;  // why the default device did not open, when "dummy" took over
        std::string error;           // why nothing opened

        // Writes the fallback or the error, if any, to the debug log.
        void Log() const;
    };

    // Opens the default device, else SDL's "dummy" driver (a machine without a sound card); the
    // result has no backend when neither opens, and the caller stays silent then. It logs
    // nothing and leaves SDL's hints alone, so it may run on a worker thread while the main
    // thread runs SDL video (AsyncAudioBackend); only one thread may use SDL audio at a time.
    [[nodiscard]] static OpenResult TryOpen(const Options& options);

    // Only TryOpen can make the token: a backend is made just after SDL audio has started.
    class Token {
        friend class SdlAudioBackend;
        Token() = default;
    };
    SdlAudioBackend(Token, const Options& options);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(const AudioClip& clip, float volume) override;
    void Preload(const AudioClip& clip) override;

    [[nodiscard]] const std::string& driverName() const noexcept { return m_Driver; }
    [[nodiscard]] int frequency() const noexcept { return m_Frequency; }
    [[nodiscard]] int speakers() const noexcept { return m_Speakers; }
    [[nodiscard]] int voiceCount() const;

private:
    // Opens the device on the current audio driver and starts it; false with SDL's error set.
    bool OpenDevice(const Options& options);
    static void MixInto(void* backend, std::uint8_t* stream, int bytes);
    // The clip in the device's layout, converted on first use; null when it cannot be.
    const std::vector<float>* PcmFor(const AudioClip& clip);

    std::uint32_t m_Device = 0;  // SDL_AudioDeviceID; 0 until opened
    std::string m_Driver;
    int m_Frequency = 0;
    int m_Speakers = 0;
    VoiceMixer m_Mixer;
    std::unordered_map<std::uint64_t, std::vector<float>> m_Pcm;  // by AudioClip::id()
};

}  // namespace engine
