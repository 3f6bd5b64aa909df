#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"
#include "game/scenes/GameSettingUI.h"

namespace game {

// The setting screen's controller, where every match begins: offers the rule book's choices with
// the match record's current ones preselected, and once start is pressed writes them back, fades
// out, clears the record for a new match and loads the next scene.
class GameSettingScene final : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        None = 0,
        FadeIn = 1,
        Setting = 2,
        FadeOut = 3,
    };

    [[nodiscard]] State CurrState() const noexcept { return m_StateManager.CurrState(); }

    // Authored
    const GameLevelDesignParam* m_GameLevelDesignParam = nullptr;
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    std::string m_NextSceneName;
    engine::Ref<GameSettingUI> m_GameSettingUI;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void BuildSelectors();
    State FadeIn();
    State Setting();
    State FadeOut();
    void OnClickStart();

    StateManager<State> m_StateManager;
    bool m_IsCompleteSetting = false;
};

[[nodiscard]] std::span<const std::string_view> EnumNames(GameSettingScene::State) noexcept;

}  // namespace game
