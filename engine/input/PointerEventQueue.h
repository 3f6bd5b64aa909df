#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

// Collects a device's pointer events as they arrive and hands them to Input one tick at a time.
// A backend polls events once per drawn frame but may run several ticks per draw, and a quick
// tap can go down and up between two polls; reporting only the latest state would lose it. So a
// finger or button that went down and up again since the last feed is reported down in one tick
// and up in the next, and a finger reports where it went down before where it moved to.
//
// Positions are screen pixels, origin bottom-left. Device finger ids can be anything; a touch's
// fingerId is the lowest one free when it went down, as phones number fingers. Fingers beyond
// Input::kMaxTouches are ignored.
class PointerEventQueue {
public:
    void FingerDown(std::int64_t deviceFinger, Vector2 position);
    void FingerMove(std::int64_t deviceFinger, Vector2 position);
    void FingerUp(std::int64_t deviceFinger, Vector2 position);
    // Every finger down is cancelled (the app lost focus, the system took the touches).
    void CancelFingers();
    void MouseMove(Vector2 position);
    // Buttons outside [0, Input::kMouseButtons) are ignored.
    void MouseButton(int button, bool down, Vector2 position);

    // Sets the next tick's touches and mouse in Input.
    void FeedNextTick();

    // Fingers down now or waiting to be reported up.
    [[nodiscard]] int fingerCount() const noexcept;

private:
    enum class Lift { None, Ended, Canceled };
    struct Finger {
        bool used = false;
        std::int64_t deviceFinger = 0;
        Vector2 downPosition{0.0f};
        Vector2 position{0.0f};
        Vector2 fedPosition{0.0f};
        bool beganFed = false;
        Lift lift = Lift::None;
    };
    // A button change not yet fed, with the pointer position at that moment.
    struct ButtonChange {
        bool down = false;
        Vector2 position{0.0f};
    };
    static constexpr std::size_t kMaxQueuedChanges = 8;
    struct Button {
        std::array<ButtonChange, kMaxQueuedChanges> queue{};
        std::size_t head = 0;
        std::size_t count = 0;
        bool lastQueued = false;  // the state after every queued change
    };

    Finger* FindFinger(std::int64_t deviceFinger) noexcept;

    std::array<Finger, Input::kMaxTouches> m_Fingers{};
    std::array<Touch, Input::kMaxTouches> m_Touches{};
    std::array<Button, Input::kMouseButtons> m_Buttons{};
    Vector2 m_MousePosition{0.0f};
};

}  // namespace engine
