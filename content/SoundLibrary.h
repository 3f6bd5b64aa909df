#pragma once

#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace content {

// The current world's sound clips by name, as the parameter assets refer to them (a NameTable of
// clips, registered with the content).
class SoundLibrary {
public:
    SoundLibrary() = delete;

    // Replaces a clip already registered under the name.
    static void Register(const std::string& name, engine::AudioClip clip);
    // The clip registered under the name, or no clip.
    [[nodiscard]] static engine::AudioClip Find(std::string_view name);
    [[nodiscard]] static bool Contains(std::string_view name);
    static void Clear();
};

}  // namespace content
