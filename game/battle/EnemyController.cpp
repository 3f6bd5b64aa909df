/*
 * Plays the opponent by giving its character the pickup and throw commands after delays set by the
 * enemy's level. Idle and Pickup share one timer, reset on entry and advanced only while the
 * character reports itself ready, so animations and flights don't use up the delay. Throw decides
 * the outcome in one step and returns to Idle. If the battle is no longer running, Pickup and
 * Throw go to None, for which no handler is registered.
 */
#include "game/battle/EnemyController.h"

#include <array>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {
namespace {

using State = EnemyController::State;

}  // namespace

// Indexed by the enumerator's value, so the order must match State.
std::span<const std::string_view> EnumNames(EnemyController::State) noexcept {
    static constexpr std::array<std::string_view, 4> kNames{"None", "Idle", "Pickup", "Throw"};
    return kNames;
}

void EnemyController::Start() {
    // Read once and kept as a pointer into the match record, so the opponent has to be chosen
    // before this runs.
    m_EnemyLevelParam = &m_GameTemporaryParam->GetEnemyParam();
    if (m_EnemyLevelParam->Model()) {
        // The template's own local placement is kept, relative to this object.
        engine::Instantiate(m_EnemyLevelParam->Model(), &transform());
    } else {
        engine::Debug::LogWarning("EnemyController on '{}': the level \"{}\" has no model",
                                  gameObject().name(), m_EnemyLevelParam->LevelName());
    }
    // Must follow the instantiation, since CheckModel searches the children for the animator and
    // the throwing hand.
    if (m_charaController) m_charaController->CheckModel();

    m_StateManager.SetImmediateExecution(true);
    m_StateManager.AddState(State::Idle, [this] { return IdleState(); });
    m_StateManager.AddState(State::Pickup, [this] { return PickupState(); });
    m_StateManager.AddState(State::Throw, [this] { return ThrowState(); });
    m_StateManager.SetCurrState(State::Idle);
}

void EnemyController::Update() {
    m_StateManager.Update();
}

EnemyController::State EnemyController::IdleState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Enemy.Idle");
        m_Elapsed = 0.0f;
    } else {
        // Only time spent ready counts: not the countdown, nor a bottle still flying or shown.
        if (!m_GameTemporaryParam->IsBattle()) return State::Idle;
        // After a throw this stays false until the bottle has landed and the character's reaction
        // is over, so the delay starts from there.
        if (m_charaController->IsReadyBottlePickup()) m_Elapsed += engine::Time::deltaTime();
    }
    return m_Elapsed >= m_EnemyLevelParam->PickupDuration() ? State::Pickup : State::Idle;
}

EnemyController::State EnemyController::PickupState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Enemy.Pickup");
        if (!m_GameTemporaryParam->IsBattle()) return State::None;
        m_charaController->PickupBottle();
        m_Elapsed = 0.0f;
    } else {
        if (!m_GameTemporaryParam->IsBattle()) return State::None;
        // Counting starts at the character's BottleResetStartTime: if that is 0.4 s and
        // ThrowDuration is 1 s, the throw comes about 1.4 s into the pickup.
        if (m_charaController->IsReadyBottleThrow()) m_Elapsed += engine::Time::deltaTime();
    }
    return m_Elapsed >= m_EnemyLevelParam->ThrowDuration() ? State::Throw : State::Pickup;
}

EnemyController::State EnemyController::ThrowState() {
    // All the work happens on the entry step; a further step would only return to Idle.
    if (!m_StateManager.IsChangedState()) return State::Idle;
    engine::Debug::Log("Enemy.Throw");
    const GameTemporaryParam& record = *m_GameTemporaryParam;
    if (!record.IsBattle()) return State::None;

    // The standing of the after-landing counts: a landing judged but not yet shown already counts.
    const float rate = record.GetEnemySuccessRate();
    // With a rate of 0.7, a draw of 0.65 succeeds and one of 0.9 fails.
    const bool isSuccess = engine::Random::value() <= rate;
    engine::Debug::Log("SuccessRate: {0} -> IsSuccess: {1}", rate, isSuccess ? "True" : "False");

    const auto& need =
        m_GameLevelDesignParam->WaterParams()[static_cast<std::size_t>(record.EnemyWaterIdx())].GetNeedPower(
            record.BottleTypeIdx());
    // The power comes from the list that matches the verdict, so the flight suits the result
    // imposed on it. The chosen list needs at least one entry.
    const std::vector<float>& powers = isSuccess ? need.SuccessPowers() : need.FailurePowers();
    const float power =
        powers[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(powers.size())))];
    // The direction must be Up, or the character ignores the call. The result is forced either
    // way, and None leaves the landing type open.
    m_charaController->ThrowBottle(TouchController::SwipeDirection::Up, engine::Vector2(0.0f, 1.0f) * power,
                                   true, isSuccess, BottleController::LandingType::None);
    return State::Idle;
}

}  // namespace game
