#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;
class Transform;

// What the UI pass draws, in order: the root canvases from the lowest sortingOrder up (the newer
// first among equals, so that the newer lands on top), and in each canvas its graphics depth
// first: an object before its children, children in sibling order. That makes later siblings
// and deeper objects cover earlier ones, as the EventSystem hits them. Inactive subtrees, disabled
// graphics and fully transparent ones are left out.
//
// The buffers are kept between frames, so collecting every frame does not allocate.
class UiDrawList {
public:
    struct Item {
        const Canvas* canvas = nullptr;  // the root canvas
        const Graphic* graphic = nullptr;
        Matrix4x4 localToWorld{1.0f};
        float alpha = 1.0f;  // Graphic::EffectiveAlpha
    };

    void Collect();
    [[nodiscard]] std::span<const Item> items() const noexcept { return m_Items; }

private:
    void Visit(const Canvas& canvas, const Transform& node, const Matrix4x4& parentToWorld);

    std::vector<Canvas*> m_Canvases;
    std::vector<Item> m_Items;
};

}  // namespace engine
