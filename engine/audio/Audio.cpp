#include "engine/audio/Audio.h"

namespace engine {

std::unique_ptr<AudioBackend>& Audio::Slot() {
    static std::unique_ptr<AudioBackend> slot = std::make_unique<SilentAudioBackend>();
    return slot;
}

AudioBackend& Audio::backend() {
    return *Slot();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

SilentAudioBackend& Audio::UseSilentBackend() {
    auto silent = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend& ref = *silent;
    Slot() = std::move(silent);
    return ref;
}

}  // namespace engine
