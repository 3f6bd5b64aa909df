#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"

namespace engine {

Input::State Input::s_Current{};
Input::State Input::s_Pending{};
std::int64_t Input::s_CurrentFrame = 0;
std::int64_t Input::s_PendingFrame = 0;
bool Input::s_HasPending = false;
bool Input::s_TouchSupported = false;

void Input::Age(State& state) noexcept {
    state.heldBefore = state.held;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < state.touchCount; ++i) {
        Touch t = state.touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
        state.touches[kept++] = t;
    }
    state.touchCount = kept;
}

const Input::State& Input::Current() {
    const std::int64_t now = Time::frameCount();
    // A new Runtime restarts the frame clock; keep the state but follow the clock.
    if (s_CurrentFrame > now) s_CurrentFrame = now;
    if (s_HasPending && s_PendingFrame > now + 1) s_PendingFrame = now + 1;

    if (s_HasPending && s_PendingFrame <= now) {
        s_Current = s_Pending;
        s_CurrentFrame = s_PendingFrame;
        s_HasPending = false;
    }
    if (s_CurrentFrame < now) {
        Age(s_Current);
        s_CurrentFrame = now;
    }
    return s_Current;
}

Input::State& Input::Pending() {
    Current();
    if (!s_HasPending) {
        s_Pending = s_Current;
        Age(s_Pending);
        s_PendingFrame = Time::frameCount() + 1;
        s_HasPending = true;
    }
    return s_Pending;
}

int Input::touchCount() {
    return static_cast<int>(Current().touchCount);
}

Touch Input::GetTouch(int index) {
    const State& s = Current();
    if (index < 0 || static_cast<std::size_t>(index) >= s.touchCount) {
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + ") with " +
                                std::to_string(s.touchCount) + " touches");
    }
    return s.touches[static_cast<std::size_t>(index)];
}

namespace {
bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    if (!ValidButton(button)) return false;
    const State& s = Current();
    const auto b = static_cast<std::size_t>(button);
    return s.held[b] && !s.heldBefore[b];
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && Current().held[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    if (!ValidButton(button)) return false;
    const State& s = Current();
    const auto b = static_cast<std::size_t>(button);
    return !s.held[b] && s.heldBefore[b];
}

Vector2 Input::mousePosition() {
    return Current().mousePosition;
}

bool Input::touchSupported() noexcept {
    return s_TouchSupported;
}

void Input::SetTouchSupported(bool value) noexcept {
    if (s_FeedListener != nullptr) s_FeedListener->OnSetTouchSupported(value);
    s_TouchSupported = value;
}

void Input::SetTouches(std::span<const Touch> touches) {
    if (s_FeedListener != nullptr) s_FeedListener->OnSetTouches(touches);
    State& s = Pending();
    s.touchCount = std::min(touches.size(), kMaxTouches);
    std::copy_n(touches.begin(), s.touchCount, s.touches.begin());
    if (s.touchCount > 0) s.mousePosition = s.touches[0].position;
}

void Input::SetMousePosition(Vector2 position) {
    if (s_FeedListener != nullptr) s_FeedListener->OnSetMousePosition(position);
    Pending().mousePosition = position;
}

void Input::SetMouseButton(int button, bool held) {
    if (!ValidButton(button))
        throw std::out_of_range("Input::SetMouseButton(" + std::to_string(button) + ")");
    if (s_FeedListener != nullptr) s_FeedListener->OnSetMouseButton(button, held);
    Pending().held[static_cast<std::size_t>(button)] = held;
}

void Input::Reset() noexcept {
    s_Current = State{};
    s_Pending = State{};
    s_CurrentFrame = Time::frameCount();
    s_PendingFrame = 0;
    s_HasPending = false;
    s_TouchSupported = false;
}

}  // namespace engine
