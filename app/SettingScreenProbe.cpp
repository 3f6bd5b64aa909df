#include "app/SettingScreenProbe.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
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
        if (row == nullptr || !row->gameObject().activeInHierarchy()) continue;
        if (!TakesPress(row->m_LButton.Get()) || !TakesPress(row->m_RButton.Get())) return false;
        ++rows;
    }
    return rows > 0;
}

bool SettingScreenProbe::TakesPress(const game::ButtonController* button) {
    if (button == nullptr || !button->isActiveAndEnabled() || !button->IsButtonEnable()) return false;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&button->transform());
    auto* events = engine::Runtime::Current().GetSubsystem<engine::EventSystem>();
    if (rect == nullptr || events == nullptr) return false;
    // The button itself or its label: the event goes up to the button either way. A fade cover
    // that blocks touches is hit instead.
    const engine::GameObject* hit = events->RaycastTop(rect->GetScreenRect().center());
    for (const engine::Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        if (t == &button->transform()) return true;
    }
    return false;
}

}  // namespace app
