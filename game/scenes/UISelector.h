#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/input/ButtonController.h"

namespace game {

// One option row of the setting screen: a title, the current choice and two arrows that step
// through a fixed list of choice texts. The row knows nothing of what the choices mean; its
// owner reads SelectIndex when it wants the choice.
class UISelector final : public engine::Behaviour {
public:
    // The texts must not be empty and the index must lie within them.
    void Setup(std::string titleText, std::vector<std::string> contentTexts, std::int32_t firstSelectIndex,
               bool isLoop);

    [[nodiscard]] std::int32_t SelectIndex() const noexcept { return m_SelectIndex; }
    // Writing the current value again does not redraw.
    void SetSelectIndex(std::int32_t value);

    // Authored
    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Text> m_ContentText;
    engine::Ref<ButtonController> m_LButton;
    engine::Ref<ButtonController> m_RButton;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateDisp();
    void OnClickL();
    void OnClickR();

    std::vector<std::string> m_ContentTexts;
    std::int32_t m_SelectIndex = 0;
    bool m_IsLoop = false;
};

}  // namespace game
