/*
 * Answers whether the setting screen would take a press right now, by checking the scene's state,
 * then the start button, then both arrows of each active row.
 */
#include "app/SettingScreenProbe.h"

#include "app/ButtonReach.h"

#include "engine/core/Engine.h"
#include "game/input/ButtonController.h"
#include "game/scenes/GameSettingUI.h"
#include "game/scenes/UISelector.h"

namespace app {

bool SettingScreenProbe::IsInteractive() {
    const game::GameSettingScene* scene = m_Scene.Find();
    if (scene == nullptr) return false;
    // Before Start the rows are not built; in FadeOut the screen is on its way out.
    const auto state = scene->CurrState();
    if (state != game::GameSettingScene::State::FadeIn && state != game::GameSettingScene::State::Setting)
        return false;
    const game::GameSettingUI* list = scene->m_GameSettingUI.Get();
    if (list == nullptr || !list->m_SelectorParent || !TakesPress(list->m_StartButton.Get())) return false;
    int rows = 0;
    for (const engine::Transform* child : list->m_SelectorParent->children()) {
        const auto* row = child->gameObject().GetComponent<game::UISelector>();
        // Children that are not selectors, or are inactive, are skipped, whereas one blocked arrow
        // on an active row fails the whole screen.
        if (row == nullptr || !row->gameObject().activeInHierarchy()) continue;
        if (!TakesPress(row->m_LButton.Get()) || !TakesPress(row->m_RButton.Get())) return false;
        ++rows;
    }
    // A list with no active row yet has passed every check above, so the count is what refuses it.
    return rows > 0;
}

bool SettingScreenProbe::TakesPress(const game::ButtonController* button) {
    return button != nullptr && button->IsButtonEnable() && IsReachableAtItsCentre(*button);
}

}  // namespace app
