#pragma once

#include "engine/core/Math.h"
#include "engine/core/Sprite.h"

namespace engine {

// How a mesh's surface looks: a colour, optionally multiplied by a picture (a sprite with
// pixels, laid on by the mesh's uvs), shaded by the scene's light unless unlit.
struct Material {
    Color color{};
    // A sprite without pixels leaves the colour plain.
    Sprite texture;
    // Unlit surfaces show their colour as is, for glowing or flat-coloured parts.
    bool unlit = false;

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
