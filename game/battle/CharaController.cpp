/*
 * Plays a character's part in a throw as a state machine, from Idle through Pickup, Throw,
 * ThrowEnd and LandingWait to a success or failure reaction and back to Idle. Requests come in as
 * flags that the states consume, and the bottle runs its own machine, which is asked to act and
 * then polled until it is idle again. The landing event from the bottle only stores the outcome
 * and shows an emoji; the animation is chosen separately in LandingWait. A finished battle sends
 * the pickup, throw, waiting and reaction states back to Idle, where the victory and defeat
 * requests are served.
 */
#include "game/battle/CharaController.h"

#include <array>
#include <string_view>

#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/framework/AdvanceElapsed.h"
#include "game/framework/EffectManager.h"

namespace game {
namespace {

using LandingType = CharaController::LandingType;
using State = CharaController::State;
using EffectType = EffectParam::EffectType;

// A reaction is switched off after LandingReactionDuration; the character stands this much
// longer before it is idle again.
constexpr float kReactionSettleTime = 0.5f;

// Used for both standing outcomes, Landing and ReversLanding, whatever the enumerator names
// suggest.
constexpr std::array<EffectType, 3> kStandingEmojis{EffectType::BottleLandingFailureEmojiSilly,
                                                    EffectType::BottleLandingFailureEmojiHappy,
                                                    EffectType::BottleLandingFailureEmojiSmile};
// Used for Drop. Both sets need the same length, because OnLandingBottle reaches either through
// one pointer type and draws its index for three entries.
constexpr std::array<EffectType, 3> kDropEmojis{EffectType::BottleLandingFailureEmojiSad,
                                                EffectType::BottleLandingFailureEmojiCry,
                                                EffectType::BottleLandingFailureEmojiSick};

// Everything Idle clears on entry. A bool parameter added to the character has to be listed here
// too, or it stays set when a state is cut short.
constexpr std::array<int, 6> kParameterHashes{CharaController::PickupHash,  CharaController::ThrowHash,
                                              CharaController::VictoryHash, CharaController::DefeatHash,
                                              CharaController::SuccessHash, CharaController::FailureHash};

}  // namespace

// The position in the table is the enumerator's value, so the order has to follow State:
// LandingWait is 5 and its name sits at index 5.
std::span<const std::string_view> EnumNames(CharaController::State) noexcept {
    static constexpr std::array<std::string_view, 10> kNames{
        "None",        "Idle",           "Pickup",         "Throw",   "ThrowEnd",
        "LandingWait", "LandingSuccess", "LandingFailure", "Victory", "Defeat"};
    return kNames;
}

// Both machines must be at rest: the bottle turns idle before the character's reaction has ended,
// so neither test covers the other.
bool CharaController::IsReadyBottlePickup() const {
    return IsIdle() && m_BottleController && m_BottleController->IsIdle();
}

// The state is tested as well as the time because the throw and the reactions run on the same
// m_ElapsedTime.
bool CharaController::IsReadyBottleThrow() const noexcept {
    return m_StateManager.CurrState() == State::Pickup && m_MotionParam != nullptr &&
           m_ElapsedTime >= m_MotionParam->BottleResetStartTime();
}

// Has to run after the model has been placed below this object. The search result replaces
// m_Animator even when nothing is found, and SetBool and GetBool then do nothing.
void CharaController::CheckModel() {
    m_Animator = GetComponentInChildren<engine::Animator>();
    if (!m_Animator) {
        // A bare character (a test rig, a model still to come) leaves its bottle's hand alone.
        engine::Debug::Log("Chara '{}': no animated model yet", gameObject().name());
        return;
    }
    if (m_BottleController) {
        m_BottleController->SetHandTransform(m_Animator->GetBoneTransform(engine::HumanBodyBones::RightHand));
    }
}

// Power and imposed outcome reach the bottle at once, while the throw itself is only flagged.
// PickupState consumes the flag without checking IsReadyBottleThrow, so waiting for readiness is
// up to the caller.
void CharaController::ThrowBottle(TouchController::SwipeDirection swipeDir, const engine::Vector2& power,
                                  bool isForceResult, bool result, LandingType landingType) {
    if (swipeDir != TouchController::SwipeDirection::Up) return;
    if (m_isPlayer) {
        engine::Debug::Log("PlayerThrowPower: {0}", power.y);
        if (m_GameTemporaryParam != nullptr) m_GameTemporaryParam->SetPlayerThrowPower(power.y);
    }
    if (m_BottleController) {
        m_BottleController->SetThrowPower(power);
        m_BottleController->SetForceResult(isForceResult, result, landingType);
    }
    m_IsRequestThrowBottle = true;
}

void CharaController::OnEnable() {
    // The bottle must be assigned before this object is enabled; otherwise its landings are never
    // subscribed to, and neither the last outcome nor an emoji follows.
    if (m_BottleController) m_BottleController->OnLandingAction.Add(LandingHandler());
}

void CharaController::OnDisable() {
    if (m_BottleController) m_BottleController->OnLandingAction.Remove(LandingHandler());
}

void CharaController::Start() {
    // The opponent's model is spawned by the enemy AI, which takes it up itself.
    if (m_isPlayer) CheckModel();
    m_StateManager.SetImmediateExecution(true);
    m_StateManager.AddState(State::Idle, [this] { return IdleState(); });
    m_StateManager.AddState(State::Pickup, [this] { return PickupState(); });
    m_StateManager.AddState(State::Throw, [this] { return ThrowState(); });
    m_StateManager.AddState(State::ThrowEnd, [this] { return ThrowEndState(); });
    m_StateManager.AddState(State::LandingWait, [this] { return LandingWaitState(); });
    m_StateManager.AddState(State::LandingSuccess, [this] { return LandingSuccessState(); });
    m_StateManager.AddState(State::LandingFailure, [this] { return LandingFailureState(); });
    m_StateManager.AddState(State::Victory, [this] { return VictoryState(); });
    m_StateManager.AddState(State::Defeat, [this] { return DefeatState(); });
    // Set last, once each state that the handlers can return has been registered.
    m_StateManager.SetCurrState(State::Idle);
}

void CharaController::Update() {
    m_StateManager.Update();
}

// The outcome is stored first, so LastLandingType changes even when no emoji is shown. Types other
// than the three final outcomes end there.
void CharaController::OnLandingBottle(LandingType landingType) {
    m_LastLandingType = landingType;
    const std::array<EffectType, 3>* emojis = nullptr;
    if (landingType == LandingType::Landing || landingType == LandingType::ReversLanding) {
        emojis = &kStandingEmojis;
    } else if (landingType == LandingType::Drop) {
        emojis = &kDropEmojis;
    } else {
        return;
    }
    // The upper bound is the array length, so this relies on Range leaving it out and giving 0, 1
    // or 2.
    const EffectType emoji = (*emojis)[static_cast<std::size_t>(engine::Random::Range(0, 3))];
    if (!m_EmojiEffect) return;
    // Fire and forget: the pool takes the emoji back when it has played.
    if (EffectManager* effects = EffectManager::Instance()) {
        engine::Transform* anchor = m_EmojiEffect.Get();
        effects->PlayEffect(emoji, anchor->position(), anchor);
    }
}

void CharaController::SetBool(int hash, bool value) {
    if (m_Animator) m_Animator->SetBool(hash, value);
}

bool CharaController::GetBool(int hash) const {
    return m_Animator && m_Animator->GetBool(hash);
}

// Without a match record the battle never counts as finished.
bool CharaController::IsFinishBattle() const {
    return m_GameTemporaryParam != nullptr && m_GameTemporaryParam->IsFinishBattle();
}

CharaController::State CharaController::IdleState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Chara.Idle");
        // Needed after an aborted state as well: a battle that ends during Pickup comes here with
        // the Pickup parameter still true.
        for (const int hash : kParameterHashes) SetBool(hash, false);
    }
    // One request is served per step, in this order. With victory and defeat both flagged, victory
    // wins, and as VictoryState never leaves, the defeat flag is not read again.
    if (m_IsRequestVictory) {
        m_IsRequestVictory = false;
        return State::Victory;
    }
    if (m_IsRequestDefeat) {
        m_IsRequestDefeat = false;
        return State::Defeat;
    }
    if (m_IsRequestPickup) {
        m_IsRequestPickup = false;
        return State::Pickup;
    }
    return State::Idle;
}

CharaController::State CharaController::PickupState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Chara.Pickup");
        SetBool(PickupHash, true);
        // Asked once, on entry. From this state on the bottle is used without a null test, so a
        // character that picks up must have one.
        m_BottleController->PickupBottle();
    }
    AdvanceElapsed(m_StateManager, m_ElapsedTime);
    // Tested before the throw request, so a battle that has ended wins over a throw flagged in the
    // same frame.
    if (IsFinishBattle()) {
        m_BottleController->ReleaseBottle();
        return State::Idle;
    }
    if (m_IsRequestThrowBottle) {
        m_IsRequestThrowBottle = false;
        return State::Throw;
    }
    return State::Pickup;
}

CharaController::State CharaController::ThrowState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Chara.Throw");
        SetBool(ThrowHash, true);
        SetBool(PickupHash, false);
    }
    AdvanceElapsed(m_StateManager, m_ElapsedTime);
    if (IsFinishBattle()) {
        m_BottleController->ReleaseBottle();
        return State::Idle;
    }
    const MotionParam& motion = *m_MotionParam;
    // IsPickup holds the request back until the bottle is really being carried, and stops it once
    // the bottle has left the hand. With a shot time of 0.3 s and a throw time of 0.5 s, the
    // bottle is asked at the first step from 0.3 s and the state ends at the first step from 0.5
    // s.
    if (m_ElapsedTime >= motion.BottleShotTime() && m_BottleController->IsPickup()) {
        m_BottleController->ThrowBottle();
    }
    if (m_ElapsedTime < motion.ThrowTime()) return State::Throw;
    // A shot time past the end of the throw still lets the bottle go.
    if (m_BottleController->IsPickup()) m_BottleController->ThrowBottle();
    return State::ThrowEnd;
}

CharaController::State CharaController::ThrowEndState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Chara.ThrowEnd");
        SetBool(ThrowHash, false);
    }
    // Lasts a single step, just long enough to clear the Throw parameter.
    return State::LandingWait;
}

CharaController::State CharaController::LandingWaitState() {
    if (m_StateManager.IsChangedState()) engine::Debug::Log("Chara.LandingWait");
    if (IsFinishBattle()) return State::Idle;
    // ThrowBottle only leaves a request, so the bottle is still in Pickup or later here, and it is
    // idle again only after its landing has been presented.
    if (!m_BottleController->IsIdle()) return State::LandingWait;
    const LandingType outcome = m_BottleController->PrevLandingType();
    // Any outcome but the two standing ones, None included, plays the failure reaction.
    return outcome == LandingType::Landing || outcome == LandingType::ReversLanding ? State::LandingSuccess
                                                                                    : State::LandingFailure;
}

CharaController::State CharaController::LandingSuccessState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Chara.LandingSuccess");
        SetBool(SuccessHash, true);
    }
    return LandingReaction(State::LandingSuccess, SuccessHash);
}

CharaController::State CharaController::LandingFailureState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Chara.LandingFailure");
        SetBool(FailureHash, true);
    }
    return LandingReaction(State::LandingFailure, FailureHash);
}

// With a duration of 2 s the parameter drops at 2 s and Idle follows at 2.5 s. The GetBool test
// keeps the parameter from being written again on each step between. A finished battle leaves
// early, and Idle's entry then clears the parameter.
CharaController::State CharaController::LandingReaction(State self, int parameterHash) {
    AdvanceElapsed(m_StateManager, m_ElapsedTime);
    if (IsFinishBattle()) return State::Idle;
    const float duration = m_MotionParam->LandingReactionDuration();
    if (m_ElapsedTime >= duration && GetBool(parameterHash)) SetBool(parameterHash, false);
    return m_ElapsedTime >= duration + kReactionSettleTime ? State::Idle : self;
}

// A final pose: it returns itself unconditionally, so later requests stay unserved.
CharaController::State CharaController::VictoryState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Chara.Victory");
        SetBool(VictoryHash, true);
    }
    return State::Victory;
}

// Final in the same way as VictoryState.
CharaController::State CharaController::DefeatState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Chara.Defeat");
        SetBool(DefeatHash, true);
    }
    return State::Defeat;
}

}  // namespace game
