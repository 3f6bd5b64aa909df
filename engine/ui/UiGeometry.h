#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiVertex.h"

namespace engine {

class Image;

// The triangles that draw UI graphics, worked out without a GPU so that they can be tested.
// Rectangles are in the graphic's local space; localToWorld places them.
class UiGeometry {
public:
    UiGeometry() = delete;

    // The image's visible part: the whole draw rectangle, or the filled part of a Filled image
    // (a strip for Horizontal and Vertical, a pie swept around the centre for Radial360, at
    // the sprite's proportions as Image::GetDrawRect gives them). Appends nothing when empty.
    static void AppendImage(const Image& image, const Matrix4x4& localToWorld, const Color& color,
                            std::vector<UiVertex>& out);
    // Two triangles covering the rectangle, textured by the uv rectangle.
    static void AppendRect(const Rect& rect, const Rect& uv, const Matrix4x4& localToWorld,
                           const Color& color, std::vector<UiVertex>& out);
    // Where a block of the given size lands in the area for the alignment; a block larger than
    // the area spills over its edges evenly (centre) or away from the aligned edge.
    [[nodiscard]] static Rect PlaceText(const Rect& area, Vector2 size, Text::Alignment alignment) noexcept;
};

}  // namespace engine
