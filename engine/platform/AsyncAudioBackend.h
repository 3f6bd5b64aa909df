#pragma once

#include <future>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/SdlAudioBackend.h"

namespace engine {

// The audio device, opened on a worker thread so that start-up never waits for it: probing the
// drivers takes tens of milliseconds, and a tenth of a second more on a machine without a sound
// card. Opening starts when the app asks (once its first frame is up) or at the first Play,
// whichever comes first; a Play that finds the device still opening waits for it, so no sound
// is lost. Clips preloaded before then are converted once it is open. Without any device,
// sounds are dropped.
//
// Make it after SDL video is up (the window) and destroy it, like the device, before SDL video
// shuts down: SDL's subsystems must not start or stop on two threads at once.
class AsyncAudioBackend final : public AudioBackend {
public:
    explicit AsyncAudioBackend(const SdlAudioBackend::Options& options = {});
    // Waits for a worker that is still opening, then closes the device.
    ~AsyncAudioBackend() override;
    AsyncAudioBackend(const AsyncAudioBackend&) = delete;
    AsyncAudioBackend& operator=(const AsyncAudioBackend&) = delete;

    // Starts opening the device on the worker, unless that has begun already.
    void StartOpening();
    void Play(const AudioClip& clip, float volume) override;
    void Preload(const AudioClip& clip) override;

    // The opened device, starting and waiting for it as needed; null when none opened. What the
    // opening had to say goes to the debug log, on this thread, when it is first waited for.
    [[nodiscard]] SdlAudioBackend* device();
    // Whether the worker has finished opening (never waits; false before StartOpening).
    [[nodiscard]] bool isSettled() const;

private:
    SdlAudioBackend::Options m_Options;
    bool m_Started = false;
    std::future<SdlAudioBackend::OpenResult> m_Opening;  // valid while opening, until waited for
    std::unique_ptr<SdlAudioBackend> m_Device;
    std::vector<AudioClip> m_Preloads;  // waiting for the device
};

}  // namespace engine
