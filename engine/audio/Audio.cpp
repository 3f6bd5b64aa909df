/*
 * Keeps the audio backend in the current world's state, so each call acts on whichever world is
 * current.
 */
#include "engine/audio/Audio.h"

#include "engine/core/World.h"

namespace engine {

std::unique_ptr<AudioBackend>& Audio::Slot() {
    return World::Current().Get<State>().backend;
}

AudioBackend& Audio::backend() {
    return *Slot();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Replacing null here keeps the slot filled, since backend() dereferences it unchecked.
    Slot() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

SilentAudioBackend& Audio::UseSilentBackend() {
    auto silent = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend& ref = *silent;
    Slot() = std::move(silent);
    return ref;
}

}  // namespace engine
