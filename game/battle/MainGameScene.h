#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/CharaController.h"
#include "game/battle/UIPowerGauge.h"
#include "game/data/GameTemporaryParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"
#include "game/hud/UICountdown.h"
#include "game/hud/UIFinish.h"
#include "game/hud/UIResult.h"

namespace game {

// Runs one match of the main game scene: uncovers the screen, counts down, lets the battle run
// until one side leads by the required number, shows the finish banner, counts a win, shows the
// result and covers the screen again before loading the next scene. It is the only place where
// the player's throw starts (from the power gauge's results), and it keeps the player's
// character supplied with bottles during the battle.
class MainGameScene final : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        None = 0,
        FadeIn = 1,
        Countdown = 2,
        Battle = 3,
        Finish = 4,
        Result = 5,
        FadeOut = 6,
    };

    [[nodiscard]] State CurrState() const noexcept { return m_StateManager.CurrState(); }

    // Authored
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    std::string m_NextSceneName;
    engine::Ref<UICountdown> m_CountdownUI;
    engine::Ref<UIFinish> m_FinishUI;
    engine::Ref<UIResult> m_ResultUI;
    engine::Ref<UIPowerGauge> m_PowerGauge;
    // Element 0 must be the player's character.
    std::vector<engine::Ref<CharaController>> m_CharaController;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    [[nodiscard]] auto PowerGaugeHandler() noexcept {
        return decltype(UIPowerGauge::OnResultAction)::Handler::Bind<&MainGameScene::OnPowerGaugeResult>(
            this);
    }
    void OnPowerGaugeResult(const UIPowerGauge::Result& result);

    State FadeIn();
    State Countdown();
    State Battle();
    State Finish();
    State Result();
    State FadeOut();

    void StrikePoses();

    StateManager<State> m_StateManager;
};

[[nodiscard]] std::span<const std::string_view> EnumNames(MainGameScene::State) noexcept;

}  // namespace game
