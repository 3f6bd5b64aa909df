#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/input/InputFeedListener.h"
#include "engine/input/Touch.h"

namespace engine {

// This frame's touches and mouse in the current world, as the backend (or a test) reported them.
//
// Feeding: a backend or test calls SetTouches / SetMouse* between ticks. What it feeds becomes
// the input of the next Runtime::Tick and stays the same for the whole tick, so every component
// reading Input in that tick gets the same answer; feeding during a tick only affects the next
// one. Frame boundaries come from Time::frameCount, so no Begin/EndFrame calls are needed.
// A frame that nobody feeds keeps the previous state, aged as a device would report it: began
// and moved touches become stationary, ended and cancelled ones disappear, and mouse button
// edges (down/up) last one frame only.
class Input {
public:
    static constexpr std::size_t kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;

    Input() = delete;

    [[nodiscard]] static int touchCount();
    // Throws std::out_of_range for an index outside [0, touchCount).
    [[nodiscard]] static Touch GetTouch(int index);

    // Button 0 is the left button; an unknown button reads as never pressed.
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    // Follows the first touch on a touch screen, as mobile UIs expect.
    [[nodiscard]] static Vector2 mousePosition();

    // Which path pointer consumers take: touches (a phone) or mouse button 0 (a desktop).
    [[nodiscard]] static bool touchSupported() noexcept;
    static void SetTouchSupported(bool value) noexcept;

    // Feeding API. Touches are taken verbatim (phases and deltas as given); beyond kMaxTouches
    // the rest are dropped. SetMouseButton throws std::out_of_range for an unknown button, since
    // that is a backend bug rather than a user action.
    static void SetTouches(std::span<const Touch> touches);
    static void SetMousePosition(Vector2 position);
    static void SetMouseButton(int button, bool held);
    static void SetMouse(Vector2 position, bool leftHeld) {
        SetMousePosition(position);
        SetMouseButton(0, leftHeld);
    }

    // Back to no touches, no buttons, mouse at the origin, mouse path. The listener stays.
    static void Reset() noexcept;

    // Hears each feeding call from now on (a replay recorder); null for none. Not owned.
    static void SetFeedListener(InputFeedListener* listener) noexcept {
        CurrentDevice().feedListener = listener;
    }

private:
    struct State {
        std::array<Touch, kMaxTouches> touches{};
        std::size_t touchCount = 0;
        std::array<bool, kMouseButtons> held{};
        std::array<bool, kMouseButtons> heldBefore{};
        Vector2 mousePosition{0.0f};
    };

    static const State& Current();
    static State& Pending();
    static void Age(State& state) noexcept;

    // The current world's device.
    struct Device {
        State current;
        State pending;
        std::int64_t currentFrame = 0;
        std::int64_t pendingFrame = 0;
        bool hasPending = false;
        bool touchSupported = false;
        InputFeedListener* feedListener = nullptr;
    };
    static Device& CurrentDevice() noexcept;
};

}  // namespace engine
