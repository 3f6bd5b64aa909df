#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sprite.h"

namespace content {

// The current world's UI sprites by name, as scenes, templates and parameter assets refer to them
// (a NameTable of sprites, registered with the content). A sprite carries its name, pixel size
// and, once the pictures are loaded, its pixels.
class SpriteLibrary {
public:
    SpriteLibrary() = delete;

    // Registers a sprite of that name and pixel size, replacing one already registered under the
    // name, and returns it. Both sizes must be positive (std::invalid_argument otherwise).
    static engine::Sprite Register(const std::string& name, int width, int height);
    // The same with the picture's RGBA pixels (engine::Sprite's layout; std::invalid_argument when
    // their count does not match the size).
    static engine::Sprite Register(const std::string& name, int width, int height,
                                   std::vector<std::uint8_t> rgba);
    // The sprite registered under the name, or no sprite.
    [[nodiscard]] static engine::Sprite Find(std::string_view name);
    [[nodiscard]] static bool Contains(std::string_view name);
    static void Clear();
};

}  // namespace content
