#pragma once

#include <cmath>

#include "BattleScene.h"
#include "engine/input/PointerSimulator.h"

namespace battle_test {

// A player's finger on the power gauge, through the same input a person uses: it presses, watches
// the cursor on the gauge and, to stop it at a chosen height, swipes up the frame before it gets
// there and lifts the finger as it arrives. It reads nothing of the gauge but what the screen
// shows: the cursor's and the bands' rectangles.
class GaugeFinger {
public:
    static constexpr engine::Vector2 kPressAt{540.0f, 500.0f};
    static constexpr float kSwipe = 120.0f;  // well past the swipe threshold

    explicit GaugeFinger(BattleScene& scene) : m_Scene(scene) {}

    // The cursor's height as the screen shows it, as a fraction of the gauge.
    [[nodiscard]] float CursorRate() const {
        return m_Scene.gauge->m_CursorTransform->anchoredPosition().y / GaugeHeight();
    }
    // The centre of a band, as a fraction of the gauge.
    [[nodiscard]] static float BandCentre(const engine::RectTransform& band, float gaugeHeight) {
        return band.anchoredPosition().y / gaugeHeight;
    }
    [[nodiscard]] float GaugeHeight() const { return m_Scene.gauge->m_GaugeTransform->rect().height; }
    [[nodiscard]] bool IsShown() const { return m_Scene.gauge->m_AlphaGroup->alpha() == 1.0f; }

    // Presses and holds until the cursor is about to stand at `rate` (after `wraps` runs to the
    // top), swipes up and lifts the finger there. Returns the height the cursor showed in the
    // frame of the release, or -1 if it never got there.
    float AimAt(float rate, int wraps = 0, int maxFrames = 2000) {
        m_Finger.Press(kPressAt);
        Step();  // the gauge sees the press; the cursor runs from the next frame on
        Step();
        const float speed = CursorRate();  // one frame's travel
        float last = speed;
        for (int frame = 0; frame < maxFrames; ++frame) {
            // Two frames ahead: the swipe must be seen a frame before the release.
            if (wraps == 0 && std::abs(last + 2.0f * speed - rate) <= speed * 0.5f) {
                m_Finger.MoveTo(kPressAt + engine::Vector2(0.0f, kSwipe));
                Step();
                m_Finger.Release();
                Step();
                return CursorRate();
            }
            Step();
            const float now = CursorRate();
            if (now < last) --wraps;
            last = now;
        }
        m_Finger.Release();
        return -1.0f;
    }

    // Presses, holds for some frames, moves by `delta` (nothing for a tap) and lifts the finger.
    void PressAndRelease(int holdFrames, engine::Vector2 delta) {
        m_Finger.Press(kPressAt);
        for (int i = 0; i < holdFrames; ++i) Step();
        if (delta != engine::Vector2(0.0f)) {
            m_Finger.MoveTo(kPressAt + delta);
            Step();
        }
        m_Finger.Release();
        Step();
    }

    engine::PointerSimulator& finger() noexcept { return m_Finger; }
    void Step() { m_Scene.world.Step(); }

private:
    BattleScene& m_Scene;
    engine::PointerSimulator m_Finger;
};

}  // namespace battle_test
