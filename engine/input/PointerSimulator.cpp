/*
 * Drives Input as one finger or as mouse button 0, turning each call into at most one report
 * through Feed(). The stored position is the base for the next touch delta.
 */
#include "engine/input/PointerSimulator.h"

#include <stdexcept>

#include "engine/input/Input.h"

namespace engine {

void PointerSimulator::Feed(std::optional<TouchPhase> phase, Vector2 position, bool held) {
    if (Input::touchSupported()) {
        // Returns before the position is stored, so a hover on the touch path leaves position() at
        // the last contact.
        if (!phase) return;
        const Touch touch{m_FingerId, position, position - m_Position, *phase};
        Input::SetTouches({&touch, 1});
    } else {
        Input::SetMouse(position, held);
    }
    m_Position = position;
}

void PointerSimulator::Press(Vector2 position) {
    if (m_Pressed) throw std::logic_error("PointerSimulator::Press while already pressed");
    m_Pressed = true;
    // Without this, a press at (100, 50) after a lift at (0, 0) would report a delta of (100, 50).
    m_Position = position;  // a new touch starts with no delta
    Feed(TouchPhase::Began, position, true);
}

void PointerSimulator::MoveTo(Vector2 position) {
    if (!m_Pressed) {
        Feed(std::nullopt, position, false);
        return;
    }
    const TouchPhase phase = position == m_Position ? TouchPhase::Stationary : TouchPhase::Moved;
    Feed(phase, position, true);
}

void PointerSimulator::Release() {
    if (!m_Pressed) throw std::logic_error("PointerSimulator::Release while not pressed");
    m_Pressed = false;
    Feed(TouchPhase::Ended, m_Position, false);
}

void PointerSimulator::Cancel() {
    if (!m_Pressed) throw std::logic_error("PointerSimulator::Cancel while not pressed");
    m_Pressed = false;
    Feed(TouchPhase::Canceled, m_Position, false);
}

}  // namespace engine
