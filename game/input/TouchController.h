#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "game/framework/SingletonComponent.h"
#include "game/input/TouchParam.h"

namespace game {

// The game's single source of touch input. Follows one pointer once per frame (the first touch
// on a touch device, mouse button 0 on a desktop), remembers where it went down, how long it has
// been held and how far it moved, and classifies it as a tap, a swipe or a flick.
//
// The results of a touch stay readable for the rest of the frame in which it ends and are
// cleared at the start of the next update, before a new press is looked at.
class TouchController final : public SingletonComponent<TouchController> {
public:
    enum class TouchType : std::int32_t {
        None = 0,
        Tap = 1,
        Flick = 2,
        Swipe = 3,
    };

    enum class SwipeDirection : std::int32_t {
        None = 0,
        Up = 1,
        Left = 2,
        Right = 3,
        Down = 4,
    };

    // These four read this frame's input each time and change nothing, so any number of
    // components may ask in any order and get the same answer.
    // Touch path: the first finger of the touch list only; mouse path: button 0 only.
    [[nodiscard]] bool IsTouchDown() const;
    // Held in this frame, after the frame in which it went down.
    [[nodiscard]] bool IsTouching() const;
    // Lifted in this frame; a cancelled touch counts as lifted.
    [[nodiscard]] bool IsTouchUp() const;
    // At least one finger on the screen; always false with a mouse.
    [[nodiscard]] bool IsTouch() const;

    [[nodiscard]] float GetTouchTime() const noexcept { return m_TouchTime; }
    // Degrees clockwise from straight up, in [0, 360).
    [[nodiscard]] float GetFlickAngle() const noexcept { return m_FlickAngle; }
    [[nodiscard]] engine::Vector2 GetFlickRange() const noexcept { return m_FlickRange; }
    [[nodiscard]] SwipeDirection GetSwipeDirection() const noexcept { return m_SwipeDir; }
    [[nodiscard]] engine::Vector2 GetSwipeRange() const noexcept { return m_SwipeRange; }

    // Authored
    const TouchParam* m_TouchParam = nullptr;  // the run's shared tuning; null reads as the defaults

protected:
    void Update() override;

private:
    [[nodiscard]] const TouchParam& Param() const noexcept;
    // Where the press or release happened: the mouse on the mouse path, the first touch otherwise.
    [[nodiscard]] engine::Vector2 PointerPosition() const;

    void ResetParam();
    void TouchStart();
    void Touching();
    void TouchUp();

    float m_TouchTime = 0.0f;
    engine::Vector2 m_TouchStartPosition{0.0f};
    engine::Vector2 m_TouchSwipePosition{0.0f};
    engine::Vector2 m_TouchEndPosition{0.0f};
    // No query returns these two: they are the controller's own record of the gesture.
    TouchType m_TouchType = TouchType::None;
    TouchType m_CurrTouchType = TouchType::None;
    engine::Vector2 m_SwipeRange{0.0f};
    SwipeDirection m_SwipeDir = SwipeDirection::None;
    engine::Vector2 m_FlickRange{0.0f};
    float m_FlickAngle = 0.0f;
    bool m_IsResetParam = false;
};

}  // namespace game
