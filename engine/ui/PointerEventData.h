#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// What a pointer handler is told about the pointer: one per finger, or the mouse.
struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;  // the finger id on the touch path
    int button = 0;                   // the mouse button; 0 on the touch path
    Vector2 position{0.0f};           // screen pixels, origin bottom-left
    Vector2 delta{0.0f};              // since the previous frame
    Vector2 pressPosition{0.0f};      // where the current or last press went down
    Ref<GameObject> pointerEnter;     // the object the pointer is over (that takes enter/exit)
    Ref<GameObject> pointerPress;     // the object that took the current press
};

}  // namespace engine
