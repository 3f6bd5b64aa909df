#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/input/ButtonController.h"
#include "game/scenes/UISelector.h"

namespace game {

// The setting screen's option list: one row per AddSelector, each with a callback that writes
// the row's choice somewhere when the list is applied, and the start button's clicks passed on.
class GameSettingUI final : public engine::Behaviour {
public:
    struct SelectorData {
        engine::Ref<UISelector> m_Selector;
        engine::Action<std::int32_t> m_OnApply;
    };

    // Creates a row from the template, just before the container's last child, so the rows stand
    // in the order of the calls and whatever closed the list still closes it.
    void AddSelector(std::string titleText, std::vector<std::string> contentTexts,
                     std::int32_t firstSelectIndex, bool isLoop,
                     const engine::Delegate<std::int32_t>& onApply);
    // Hands every row's current index to its callback, in the order the rows were added.
    void Apply();

    engine::Action<> OnClickStartAction;

    // Authored
    engine::ObjectTemplate m_SelectorBaseObj;  // one row, carrying a UISelector
    engine::Ref<engine::Transform> m_SelectorParent;
    engine::Ref<ButtonController> m_StartButton;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClickStart();

    std::vector<SelectorData> m_Selectors;
};

}  // namespace game
