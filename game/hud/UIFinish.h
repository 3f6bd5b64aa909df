#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MotionParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"

namespace game {

// The banner that closes a match: a background strip opens, the finish caption slides in from
// the left, holds, slides out to the right and the strip closes. It hides its object at creation
// and runs only while shown.
class UIFinish final : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        None = 0,
        BgOpen = 1,
        FinishLeftIn = 2,
        FinishIdle = 3,
        FinishRightOut = 4,
        BgClose = 5,
    };

    // Starts from BgOpen and shows the banner; IsEnd reads false until the strip has closed.
    // Without motion parameters it logs an error and stays ended.
    void StartFinish();

    // True while no finish animation is running, also before the first start.
    [[nodiscard]] bool IsEnd() const noexcept { return m_IsEnd; }

    // Authored
    const MotionParam* m_MotionParam = nullptr;
    engine::Ref<engine::RectTransform> m_BgTransform;      // opened and closed by its vertical scale
    engine::Ref<engine::RectTransform> m_FinishTransform;  // stretches between its horizontal anchors

protected:
    void Awake() override;
    void Update() override;

private:
    State BgOpen();
    State FinishLeftIn();
    State FinishIdle();
    State FinishRightOut();
    State BgClose();

    // Zero on entering a state, then advanced by the frame time; the state's progress in [0, 1].
    float Advance(float duration);
    void SetBgScale(float y);
    // Places the caption so that its left edge lies at x parent widths from the parent's left.
    void SetCaptionLeft(float x);

    StateManager<State> m_StateManager;
    float m_Elapsed = 0.0f;
    bool m_IsEnd = true;
};

[[nodiscard]] std::span<const std::string_view> EnumNames(UIFinish::State) noexcept;

}  // namespace game
