#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/MotionParam.h"

namespace game {

// The banner that opens a match: the count sprites from the last entry down to entry 0 (the
// start sprite), each growing from the minimum to the maximum scale, with one sound for the
// whole countdown. It hides its object at creation and runs only while shown.
class UICountdown final : public engine::Behaviour {
public:
    // Starts from the last sprite and shows the banner; IsEnd reads false until entry 0's time
    // has run out. Without sprites there is nothing to count: it logs an error and stays ended.
    void StartCountdown();

    // True while no countdown is running, also before the first start.
    [[nodiscard]] bool IsEnd() const noexcept { return m_IsEnd; }

    // Authored
    const MotionParam* m_MotionParam = nullptr;
    std::vector<engine::Sprite> m_CountSprite;  // entry 0, the start sprite, shows last
    engine::Ref<engine::Image> m_Image;

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowSprite();
    void SetScale(float scale);

    float m_Elapsed = 0.0f;
    std::int32_t m_SpriteIndex = 0;
    bool m_IsEnd = true;
};

}  // namespace game
