/*
 * Keeps two input states per world: the one this frame reads and the one being filled for the
 * next. Reads of touches and mouse go through Current(), which moves the filled state in once its
 * frame has come, or else ages the old one. The feeding calls for them write through Pending(),
 * which starts from an aged copy, so setting one thing leaves the rest as it was. The frame change
 * is noticed on the first such access.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Input::Device& Input::CurrentDevice() noexcept {
    return World::Current().Get<Device>();
}

// Compacts the touches in place; kept never passes i, so no unread touch is overwritten. Ageing
// twice gives the same state as ageing once, so Current() can age once however many frames were
// skipped.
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
    Device& d = CurrentDevice();
    const std::int64_t now = Time::frameCount();
    // A new Runtime restarts the frame clock; keep the state but follow the clock.
    if (d.currentFrame > now) d.currentFrame = now;
    if (d.hasPending && d.pendingFrame > now + 1) d.pendingFrame = now + 1;

    // Must come before the ageing below: a state fed for frame 8 and first read in frame 10 is
    // moved in as frame 8, then aged, so its button edges are already over.
    if (d.hasPending && d.pendingFrame <= now) {
        d.current = d.pending;
        d.currentFrame = d.pendingFrame;
        d.hasPending = false;
    }
    if (d.currentFrame < now) {
        Age(d.current);
        d.currentFrame = now;
    }
    return d.current;
}

Input::State& Input::Pending() {
    Device& d = CurrentDevice();
    // Called for its effect: a state due this frame is moved in first, so the caller's write goes
    // to the next frame instead of changing what this one reads.
    Current();
    if (!d.hasPending) {
        d.pending = d.current;
        // Sets heldBefore to what this frame holds, so a press fed in frame 7 reads in frame 8 as
        // held now and not before, a down edge.
        Age(d.pending);
        d.pendingFrame = Time::frameCount() + 1;
        d.hasPending = true;
    }
    return d.pending;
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
    Device& d = CurrentDevice();
    return d.touchSupported;
}

void Input::SetTouchSupported(bool value) noexcept {
    Device& d = CurrentDevice();
    if (d.feedListener != nullptr) d.feedListener->OnSetTouchSupported(value);
    d.touchSupported = value;
}

void Input::SetTouches(std::span<const Touch> touches) {
    if (InputFeedListener* listener = CurrentDevice().feedListener) listener->OnSetTouches(touches);
    State& s = Pending();
    s.touchCount = std::min(touches.size(), kMaxTouches);
    std::copy_n(touches.begin(), s.touchCount, s.touches.begin());
    if (s.touchCount > 0) s.mousePosition = s.touches[0].position;
}

void Input::SetMousePosition(Vector2 position) {
    if (InputFeedListener* listener = CurrentDevice().feedListener) listener->OnSetMousePosition(position);
    Pending().mousePosition = position;
}

void Input::SetMouseButton(int button, bool held) {
    // Checked before the listener is told, so a rejected button never reaches it.
    if (!ValidButton(button))
        throw std::out_of_range("Input::SetMouseButton(" + std::to_string(button) + ")");
    if (InputFeedListener* listener = CurrentDevice().feedListener) listener->OnSetMouseButton(button, held);
    Pending().held[static_cast<std::size_t>(button)] = held;
}

void Input::Reset() noexcept {
    Device& d = CurrentDevice();
    d.current = State{};
    d.pending = State{};
    d.currentFrame = Time::frameCount();
    d.pendingFrame = 0;
    d.hasPending = false;
    d.touchSupported = false;
}

}  // namespace engine
