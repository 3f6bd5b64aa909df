/*
 * Turns a burst of pointer events into steps that Input can show one tick at a time. Finger events
 * update a slot per finger and button events join a small ring per button; nothing reaches Input
 * until FeedNextTick(), which reports one step of each finger and takes at most one change from
 * each button. A slot is freed only once its lift has been reported.
 */
#include "engine/input/PointerEventQueue.h"

#include <span>

namespace engine {

PointerEventQueue::Finger* PointerEventQueue::FindFinger(std::int64_t deviceFinger) noexcept {
    for (Finger& f : m_Fingers) {
        // A lifted finger no longer matches, so a device id that comes down again before the lift
        // is fed gets a slot of its own and both taps are reported.
        if (f.used && f.lift == Lift::None && f.deviceFinger == deviceFinger) return &f;
    }
    return nullptr;
}

void PointerEventQueue::FingerDown(std::int64_t deviceFinger, Vector2 position) {
    if (FindFinger(deviceFinger) != nullptr) {
        FingerMove(deviceFinger, position);  // a repeated down: the device lost track, keep the touch
        return;
    }
    for (Finger& f : m_Fingers) {
        if (f.used) continue;
        f = Finger{true, deviceFinger, position, position, position, false, Lift::None};
        return;
    }
}

void PointerEventQueue::FingerMove(std::int64_t deviceFinger, Vector2 position) {
    if (Finger* f = FindFinger(deviceFinger)) f->position = position;
}

void PointerEventQueue::FingerUp(std::int64_t deviceFinger, Vector2 position) {
    if (Finger* f = FindFinger(deviceFinger)) {
        f->position = position;
        // Only marks the lift; the slot stays taken until FeedNextTick() has reported it.
        f->lift = Lift::Ended;
    }
}

void PointerEventQueue::CancelFingers() {
    for (Finger& f : m_Fingers) {
        if (f.used && f.lift == Lift::None) f.lift = Lift::Canceled;
    }
}

void PointerEventQueue::MouseMove(Vector2 position) {
    m_MousePosition = position;
}

void PointerEventQueue::MouseButton(int button, bool down, Vector2 position) {
    m_MousePosition = position;
    if (button < 0 || button >= Input::kMouseButtons) return;
    Button& b = m_Buttons[static_cast<std::size_t>(button)];
    // Repeated states are dropped so that presses and releases strictly alternate, which the
    // removal in pairs below relies on.
    if (b.lastQueued == down) return;
    b.lastQueued = down;
    if (b.count == kMaxQueuedChanges) {
        // A flood of clicks within one frame: drop the oldest press and release together, which
        // keeps the queue alternating.
        b.head = (b.head + 2) % kMaxQueuedChanges;
        b.count -= 2;
    }
    // The ring wraps: with head 6 and count 3 the change goes into slot (6 + 3) % 8 = 1.
    b.queue[(b.head + b.count) % kMaxQueuedChanges] = {down, position};
    ++b.count;
}

void PointerEventQueue::FeedNextTick() {
    std::size_t count = 0;
    for (std::size_t slot = 0; slot < m_Fingers.size(); ++slot) {
        Finger& f = m_Fingers[slot];
        if (!f.used) continue;
        Touch& t = m_Touches[count++];
        t.fingerId = static_cast<int>(slot);
        // A finger down at (10, 10), moved to (30, 10) and lifted before a feed is Began at (10,
        // 10) in this one, then Ended at (30, 10) with delta (20, 0) in the next.
        if (!f.beganFed) {
            t.phase = TouchPhase::Began;
            t.position = f.downPosition;
            t.deltaPosition = Vector2(0.0f);
            f.beganFed = true;
        } else {
            t.position = f.position;
            t.deltaPosition = f.position - f.fedPosition;
            if (f.lift != Lift::None) {
                t.phase = f.lift == Lift::Ended ? TouchPhase::Ended : TouchPhase::Canceled;
                f.used = false;
            } else {
                t.phase = t.deltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        // The next delta is measured from what was last reported, so moves between two feeds add
        // up.
        f.fedPosition = t.position;
    }
    Input::SetTouches(std::span<const Touch>(m_Touches.data(), count));

    Vector2 mouse = m_MousePosition;
    for (std::size_t i = 0; i < m_Buttons.size(); ++i) {
        Button& b = m_Buttons[i];
        if (b.count == 0) continue;
        const ButtonChange change = b.queue[b.head];
        b.head = (b.head + 1) % kMaxQueuedChanges;
        --b.count;
        Input::SetMouseButton(static_cast<int>(i), change.down);
        // While changes wait, the pointer is reported where the oldest of them happened.
        if (b.count > 0) mouse = change.position;
    }
    // On a touch screen the mouse follows the first touch; Input keeps that when touches are set.
    if (count == 0) Input::SetMousePosition(mouse);
}

int PointerEventQueue::fingerCount() const noexcept {
    int n = 0;
    for (const Finger& f : m_Fingers) n += f.used ? 1 : 0;
    return n;
}

}  // namespace engine
