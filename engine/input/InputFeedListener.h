#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {

// Hears every call that feeds Input, with its arguments, before Input applies it: the device's
// events and a simulated pointer's alike pass here, so a recording taken here replays without
// either.
class InputFeedListener {
public:
    virtual ~InputFeedListener() = default;

    virtual void OnSetTouches(std::span<const Touch> touches) = 0;
    virtual void OnSetMousePosition(Vector2 position) = 0;
    virtual void OnSetMouseButton(int button, bool held) = 0;
    virtual void OnSetTouchSupported(bool value) = 0;
};

}  // namespace engine
