#include "game/input/TouchController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

namespace {

using engine::Input;
using engine::TouchPhase;

constexpr float kRadToDeg = 57.29578f;

// The touch path looks only at the first entry of the touch list; further fingers are ignored.
bool FirstTouchIn(TouchPhase a, TouchPhase b) {
    if (Input::touchCount() <= 0) return false;
    const TouchPhase phase = Input::GetTouch(0).phase;
    return phase == a || phase == b;
}

}  // namespace

bool TouchController::IsTouchDown() const {
    if (!Input::touchSupported()) return Input::GetMouseButtonDown(0);
    return FirstTouchIn(TouchPhase::Began, TouchPhase::Began);
}

bool TouchController::IsTouching() const {
    // The button also reads as held in its down frame; a touch that has just begun does not.
    // Both paths report a hold only after the press frame.
    if (!Input::touchSupported()) return Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0);
    return FirstTouchIn(TouchPhase::Moved, TouchPhase::Stationary);
}

bool TouchController::IsTouchUp() const {
    if (!Input::touchSupported()) return Input::GetMouseButtonUp(0);
    return FirstTouchIn(TouchPhase::Ended, TouchPhase::Canceled);
}

bool TouchController::IsTouch() const {
    return Input::touchCount() > 0;
}

const TouchParam& TouchController::Param() const noexcept {
    static const TouchParam defaults;
    return m_TouchParam != nullptr ? *m_TouchParam : defaults;
}

engine::Vector2 TouchController::PointerPosition() const {
    if (!Input::touchSupported()) return Input::mousePosition();
    return Input::GetTouch(0).position;
}

void TouchController::Update() {
    // Cleared only now, so that the rest of the release frame could still read the results.
    if (m_IsResetParam) ResetParam();
    if (IsTouchDown()) {
        TouchStart();
    } else if (IsTouching()) {
        Touching();
    } else if (IsTouchUp()) {
        TouchUp();
    }
}

void TouchController::ResetParam() {
    m_TouchTime = 0.0f;
    m_TouchType = TouchType::None;
    m_CurrTouchType = TouchType::None;
    m_SwipeDir = SwipeDirection::None;
    m_SwipeRange = engine::Vector2(0.0f);
    m_FlickAngle = 0.0f;
    m_FlickRange = engine::Vector2(0.0f);
    m_IsResetParam = false;
}

void TouchController::TouchStart() {
    ResetParam();
    const engine::Vector2 p = PointerPosition();
    m_TouchStartPosition = p;
    m_TouchSwipePosition = p;
    m_TouchEndPosition = p;
    m_CurrTouchType = TouchType::Tap;
}

void TouchController::Touching() {
    m_TouchTime += engine::Time::deltaTime();
    // On a touch screen the engine reports the primary touch as the mouse position.
    const engine::Vector2 p = Input::mousePosition();
    m_TouchSwipePosition = p;
    const float dx = p.x - m_TouchStartPosition.x;
    const float dy = p.y - m_TouchStartPosition.y;
    const float ax = std::abs(dx);
    const float ay = std::abs(dy);
    m_SwipeRange = engine::Vector2(ax, ay);

    const engine::Vector2& minRange = Param().SwipeMinRange();
    if (ax < minRange.x && ay < minRange.y) {
        // Back inside the swipe distance: the direction found earlier is kept on purpose.
        m_CurrTouchType = TouchType::Tap;
        return;
    }
    m_CurrTouchType = TouchType::Swipe;
    if (ax > ay) {
        m_SwipeDir = dx > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    } else {
        // A tie goes to the vertical axis, and no vertical movement counts as up.
        m_SwipeDir = dy < 0.0f ? SwipeDirection::Down : SwipeDirection::Up;
    }
}

void TouchController::TouchUp() {
    m_TouchType = m_CurrTouchType;
    m_IsResetParam = true;
    m_TouchEndPosition = PointerPosition();
    if (m_TouchTime > Param().FlickMaxTime()) return;

    // The release position counts here, so a last quick movement makes a flick but no swipe.
    const float dx = m_TouchEndPosition.x - m_TouchStartPosition.x;
    const float dy = m_TouchEndPosition.y - m_TouchStartPosition.y;
    m_FlickRange = engine::Vector2(std::abs(dx), std::abs(dy));
    const engine::Vector2& minRange = Param().FlickMinRange();
    if (m_FlickRange.x < minRange.x && m_FlickRange.y < minRange.y) {
        m_FlickRange = engine::Vector2(0.0f);
        return;
    }
    m_TouchType = TouchType::Flick;
    // x first: the angle runs clockwise from straight up.
    float angle = std::atan2(dx, dy) * kRadToDeg;
    if (angle < 0.0f) angle += 360.0f;
    // A hair left of straight up rounds to 360 in float; keep the angle inside [0, 360).
    if (angle >= 360.0f) angle -= 360.0f;
    m_FlickAngle = angle;
}

}  // namespace game
