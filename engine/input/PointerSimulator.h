#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {

// A simulated finger (touch path) or mouse (mouse path), driven through Input a frame at a time
// the way a person would: Press, MoveTo over some frames, Release. Each call sets the input of
// the next tick; the path is the one Input::touchSupported() selects at the time of the call.
// For tests and the autoplay bot, so that they press through the same input a player uses.
class PointerSimulator {
public:
    explicit PointerSimulator(int fingerId = 0) noexcept : m_FingerId(fingerId) {}

    // Throws std::logic_error when already pressed.
    void Press(Vector2 position);
    // While pressed: the touch moves (stationary if the position is unchanged). While released,
    // only the mouse hovers; a lifted finger has no position.
    void MoveTo(Vector2 position);
    // Lift at the current position; Cancel reports a cancelled touch (a plain release with a
    // mouse). Both throw std::logic_error when not pressed.
    void Release();
    void Cancel();

    [[nodiscard]] bool pressed() const noexcept { return m_Pressed; }
    [[nodiscard]] Vector2 position() const noexcept { return m_Position; }

private:
    // No phase: nothing to report on the touch path (a hover).
    void Feed(std::optional<TouchPhase> phase, Vector2 position, bool held);

    int m_FingerId;
    bool m_Pressed = false;
    Vector2 m_Position{0.0f};
};

}  // namespace engine
