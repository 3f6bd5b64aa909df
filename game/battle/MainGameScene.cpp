/*
 * Drives a match as a chain of states. Start registers one function per state and Update runs the
 * state manager; each function returns the state to go on with, and does its one-time work under
 * IsChangedState, on entry. The states share the temporary record, which takes the start flag and
 * supplies the end of the battle, both success counts and the level. Throws come in beside this
 * chain, through the power gauge's event.
 */
#include "game/battle/MainGameScene.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/battle/StageClearRecorder.h"
#include "game/framework/FadeManager.h"
#include "game/input/TouchController.h"

namespace game {

// The names stand in the order of the enum values, 0 to 6, so a new state needs its name at the
// matching position.
std::span<const std::string_view> EnumNames(MainGameScene::State) noexcept {
    static constexpr std::array<std::string_view, 7> kNames{"None",   "FadeIn", "Countdown", "Battle",
                                                            "Finish", "Result", "FadeOut"};
    return kNames;
}

void MainGameScene::Start() {
    // Only element 0 of the characters is required; empty entries after it are tolerated and
    // skipped when the poses are struck.
    if (m_GameTemporaryParam == nullptr || !m_CountdownUI || !m_FinishUI || !m_ResultUI || !m_PowerGauge ||
        m_CharaController.empty() || !m_CharaController[0]) {
        // Stays stopped: a match without its banners, gauge or player could not be played.
        engine::Debug::LogError("MainGameScene on '{}' lacks one of its authored references",
                                gameObject().name());
        return;
    }
    m_StateManager.AddState(State::FadeIn, [this] { return FadeIn(); });
    m_StateManager.AddState(State::Countdown, [this] { return Countdown(); });
    m_StateManager.AddState(State::Battle, [this] { return Battle(); });
    m_StateManager.AddState(State::Finish, [this] { return Finish(); });
    m_StateManager.AddState(State::Result, [this] { return Result(); });
    m_StateManager.AddState(State::FadeOut, [this] { return FadeOut(); });
    m_StateManager.SetCurrState(State::FadeIn);
    // Subscribed only after the checks above, which is why the handler can index element 0 without
    // testing the vector's size.
    m_PowerGauge->OnResultAction.Add(PowerGaugeHandler());
}

void MainGameScene::Update() {
    m_StateManager.Update();
}

void MainGameScene::OnDestroy() {
    // The handler is bound to this object, so it must not stay in the gauge's action once the
    // scene is gone.
    if (m_PowerGauge) m_PowerGauge->OnResultAction.Remove(PowerGaugeHandler());
}

void MainGameScene::OnPowerGaugeResult(const UIPowerGauge::Result& result) {
    if (!m_CharaController[0]) return;
    using LandingType = BottleController::LandingType;
    // A cursor outside every window is thrown as a forced failure; any other aim as it landed.
    const bool isForceResult = result.landingType == LandingType::None;
    // The power goes wholly into the vertical component: a power of 5 becomes (0, 5).
    m_CharaController[0]->ThrowBottle(TouchController::SwipeDirection::Up,
                                      engine::Vector2(0.0f, 1.0f) * result.throwPower, isForceResult, false,
                                      result.landingType);
}

MainGameScene::State MainGameScene::FadeIn() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("State.FadeIn");
        // Requested once, before the fade is polled below; polling first could find no fade
        // running and start the countdown under a covered screen.
        FadeManager::RequestFade(FadeManager::kClear);
    }
    return FadeManager::IsServiceFading() ? State::FadeIn : State::Countdown;
}

MainGameScene::State MainGameScene::Countdown() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("State.Countdown");
        m_CountdownUI->StartCountdown();
    }
    if (!m_CountdownUI->IsEnd()) return State::Countdown;
    // Reached only in the call that leaves this state, so the battle is opened once, after the
    // countdown has ended.
    m_GameTemporaryParam->SetIsStartBattle(true);
    return State::Battle;
}

MainGameScene::State MainGameScene::Battle() {
    if (m_StateManager.IsChangedState()) engine::Debug::Log("State.Battle");
    // Tested before the pickup, so a decided match hands out no further bottle.
    if (m_GameTemporaryParam->IsFinishBattle()) return State::Finish;
    // The opponent picks up on its own; only the player's character needs a new bottle handed.
    CharaController* player = m_CharaController[0].Get();
    if (player != nullptr && !player->IsReadyBottleThrow() && player->IsReadyBottlePickup()) {
        player->PickupBottle();
    }
    return State::Battle;
}

MainGameScene::State MainGameScene::Finish() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("State.Finish");
        m_FinishUI->StartFinish();
    }
    return m_FinishUI->IsEnd() ? State::Result : State::Finish;
}

MainGameScene::State MainGameScene::Result() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("State.Result");
        const bool isWin =
            m_GameTemporaryParam->PlayerSuccessCount() > m_GameTemporaryParam->EnemySuccessCount();
        // Kept in the entry branch because a repeat in later frames would count the same win
        // again. A tie is no win: 3 against 3 records nothing and shows the losing result.
        if (isWin) StageClearRecorder::RecordClear(m_GameTemporaryParam->EnemyLevelIdx());
        m_ResultUI->StartResult(isWin);
        StrikePoses();
    }
    return m_ResultUI->IsEnd() ? State::FadeOut : State::Result;
}

MainGameScene::State MainGameScene::FadeOut() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("State.FadeOut");
        FadeManager::RequestFade(FadeManager::kCovered);
    }
    if (FadeManager::IsServiceFading()) return State::FadeOut;
    engine::Scenes().LoadScene(m_NextSceneName);
    // None has no function registered in Start, so leaving for it keeps the load from being
    // requested again in the next frame.
    return State::None;
}

void MainGameScene::StrikePoses() {
    for (const engine::Ref<CharaController>& chara : m_CharaController) {
        if (!chara) continue;
        // With 3 against 1 the player's character gets the victory pose and the others the defeat
        // pose; with 1 against 3 it is the reverse.
        const bool isWin =
            m_GameTemporaryParam->PlayerSuccessCount() > m_GameTemporaryParam->EnemySuccessCount();
        // The player's character celebrates the player's win; every other one celebrates a loss.
        if (chara->IsPlayer() == isWin) {
            chara->VictoryPose();
        } else {
            chara->DefeatPose();
        }
    }
}

}  // namespace game
