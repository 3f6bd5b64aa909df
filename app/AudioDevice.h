#pragma once

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/platform/AsyncAudioBackend.h"

namespace app {

// The device audio: it opens on a worker once the first frame is up (or at the first sound, if
// one comes sooner), and goes before SDL does; the silent backend takes its place.
class AudioDevice {
public:
    AudioDevice() {
        auto backend = std::make_unique<engine::AsyncAudioBackend>();
        m_Backend = backend.get();
        engine::Audio::SetBackend(std::move(backend));
    }
    ~AudioDevice() { engine::Audio::SetBackend(nullptr); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void StartOpening() { m_Backend->StartOpening(); }

private:
    engine::AsyncAudioBackend* m_Backend;  // owned by engine::Audio until the destructor
};

}  // namespace app
