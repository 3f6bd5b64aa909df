#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

// Where sounds go: a device, or a recorder for tests and headless runs. Main thread only.
//
// Play starts the clip at once and lets it run to its end, layered over whatever is already
// playing; nothing playing is ever cut, restarted or queued. A device mixes a limited number of
// voices: when all of them are busy the new sound is dropped (and the backend logs a warning)
// rather than silencing one that is already heard.
class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    // volume in [0, 1]; callers have clamped it. An empty clip is never passed.
    virtual void Play(const AudioClip& clip, float volume) = 0;
    // Prepares whatever Play would build for the clip on first use (a device buffer), so that
    // loading can pay for it instead of the frame that first plays the sound.
    virtual void Preload(const AudioClip& /*clip*/) {}
};

}  // namespace engine
