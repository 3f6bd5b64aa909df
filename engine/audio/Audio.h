#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

// The current world's audio backend. Silent until the app installs a device backend; the app
// puts the silent one back (SetBackend(nullptr)) before it shuts the device's library down.
class Audio {
public:
    Audio() = delete;

    [[nodiscard]] static AudioBackend& backend();
    // Null installs a fresh silent backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Installs a fresh silent backend and returns it, for tests that read what was played.
    static SilentAudioBackend& UseSilentBackend();

private:
    struct State {
        std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    };
    static std::unique_ptr<AudioBackend>& Slot();
};

}  // namespace engine
