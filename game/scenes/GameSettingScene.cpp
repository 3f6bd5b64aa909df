/*
 * Runs the setting screen as a small state machine: Start checks the references, builds the option
 * rows and enters FadeIn, and Update then steps the manager. Each state function returns the state
 * to go to next, or its own while it waits for a fade or for the start button. The button reaches
 * the states through m_IsCompleteSetting alone: OnClickStart has the rows' choices applied and
 * raises the flag, and Setting reads it. FadeOut waits for the cover before it touches the record
 * or asks for the next scene.
 */
#include "game/scenes/GameSettingScene.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/framework/FadeManager.h"

namespace game {

// The names stand in the order of State's values, so position 2 is "Setting"; a new state needs
// its name at the matching place. The array is static, which keeps the returned span valid after
// the call.
std::span<const std::string_view> EnumNames(GameSettingScene::State) noexcept {
    static constexpr std::array<std::string_view, 4> kNames{"None", "FadeIn", "Setting", "FadeOut"};
    return kNames;
}

void GameSettingScene::OnEnable() {
    if (m_GameSettingUI) {
        m_GameSettingUI->OnClickStartAction.Add(
            engine::Delegate<>::Bind<&GameSettingScene::OnClickStart>(this));
    }
}

// Binds the same method and object as OnEnable, so that Remove can match the entry added there.
void GameSettingScene::OnDisable() {
    if (m_GameSettingUI) {
        m_GameSettingUI->OnClickStartAction.Remove(
            engine::Delegate<>::Bind<&GameSettingScene::OnClickStart>(this));
    }
}

void GameSettingScene::Start() {
    if (m_GameLevelDesignParam == nullptr || m_GameTemporaryParam == nullptr || !m_GameSettingUI) {
        engine::Debug::LogError("GameSettingScene on '{}' lacks its rule book, match record or option list",
                                gameObject().name());
        // Leaves before BuildSelectors, which dereferences all three without a check of its own.
        return;
    }
    BuildSelectors();
    m_StateManager.AddState(State::FadeIn, [this] { return FadeIn(); });
    m_StateManager.AddState(State::Setting, [this] { return Setting(); });
    m_StateManager.AddState(State::FadeOut, [this] { return FadeOut(); });
    m_StateManager.SetCurrState(State::FadeIn);
}

void GameSettingScene::Update() {
    m_StateManager.Update();
}

void GameSettingScene::BuildSelectors() {
    const GameLevelDesignParam& rules = *m_GameLevelDesignParam;
    GameTemporaryParam* record = m_GameTemporaryParam;
    GameSettingUI& list = *m_GameSettingUI;

    std::vector<std::string> levels;
    for (const auto& level : rules.EnemyLevels()) levels.push_back(level.LevelName());
    list.AddSelector("Level", std::move(levels), record->EnemyLevelIdx(), true,
                     engine::Delegate<std::int32_t>::Bind<&GameTemporaryParam::SetEnemyLevelIdx>(record));

    // The row's index is stored as is: the record keeps the lead's position in this list.
    std::vector<std::string> counts;
    // Both ends are offered: with a minimum of 2 and a maximum of 3 the texts are "2" and "3", and
    // index 1 means a lead of 3.
    for (int need = rules.NeedWinSuccessMin(); need <= rules.NeedWinSuccessMax(); ++need) {
        counts.push_back(std::to_string(need));
    }
    list.AddSelector(
        "Count", std::move(counts), record->NeedWinSuccessCountIdx(), true,
        engine::Delegate<std::int32_t>::Bind<&GameTemporaryParam::SetNeedWinSuccessCountIdx>(record));

    std::vector<std::string> bottles;
    for (const auto& bottle : rules.BottleParams()) bottles.push_back(bottle.BottleName());
    list.AddSelector("PetBottle", std::move(bottles), record->BottleTypeIdx(), true,
                     engine::Delegate<std::int32_t>::Bind<&GameTemporaryParam::SetBottleTypeIdx>(record));

    std::vector<std::string> waters;
    for (const auto& water : rules.WaterParams()) waters.push_back(water.WaterName());
    list.AddSelector("Water", std::move(waters), record->WaterIdx(), true,
                     engine::Delegate<std::int32_t>::Bind<&GameTemporaryParam::SetWaterIdx>(record));
}

GameSettingScene::State GameSettingScene::FadeIn() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("State.FadeIn");
        FadeManager::RequestFade(FadeManager::kClear);
    }
    return FadeManager::IsServiceFading() ? State::FadeIn : State::Setting;
}

GameSettingScene::State GameSettingScene::Setting() {
    if (m_StateManager.IsChangedState()) engine::Debug::Log("State.Setting");
    // A start pressed during the fade-in was remembered and is taken here at once.
    return m_IsCompleteSetting ? State::FadeOut : State::Setting;
}

GameSettingScene::State GameSettingScene::FadeOut() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("State.FadeOut");
        // Asked for on entry only; repeated in each frame, the request would be made again while
        // the fade it waits for is running.
        FadeManager::RequestFade(FadeManager::kCovered);
    }
    if (FadeManager::IsServiceFading()) return State::FadeOut;
    // The choices were applied on the click; the record is cleared only now, behind the cover.
    m_GameTemporaryParam->ResetBattleParam();
    engine::Scenes().LoadScene(m_NextSceneName);
    return State::None;
}

void GameSettingScene::OnClickStart() {
    if (m_GameSettingUI) m_GameSettingUI->Apply();
    m_IsCompleteSetting = true;
}

}  // namespace game
