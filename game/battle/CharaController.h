#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/battle/BottleController.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"
#include "game/input/TouchController.h"

namespace game {

// A character at the table, the player's or the opponent's. It plays the character's animations
// through six bool parameters, runs the pickup and throw requests with its bottle, tells the
// bottle what the coming landing must be, and reacts to each landing with an animation and an
// emoji above its head. It decides nothing about the match: the main game scene drives the
// player's character, the enemy AI the opponent's, and the scene gives both their final poses.
//
// Requests are flags, served by the state machine: pickup, victory and defeat wait for Idle
// (victory first), a throw waits for the next Pickup.
class CharaController final : public engine::Behaviour {
public:
    using LandingType = BottleController::LandingType;

    enum class State : std::int32_t {
        None = 0,
        Idle = 1,
        Pickup = 2,
        Throw = 3,
        ThrowEnd = 4,
        LandingWait = 5,
        LandingSuccess = 6,
        LandingFailure = 7,
        Victory = 8,
        Defeat = 9,
    };

    // The animator parameters every character model's controller declares.
    static constexpr int PickupHash = engine::Animator::StringToHash("Pickup");
    static constexpr int ThrowHash = engine::Animator::StringToHash("Throw");
    static constexpr int VictoryHash = engine::Animator::StringToHash("Victory");
    static constexpr int DefeatHash = engine::Animator::StringToHash("Defeat");
    static constexpr int SuccessHash = engine::Animator::StringToHash("Success");
    static constexpr int FailureHash = engine::Animator::StringToHash("Failure");

    [[nodiscard]] bool IsPlayer() const noexcept { return m_isPlayer; }
    [[nodiscard]] bool IsIdle() const noexcept { return m_StateManager.CurrState() == State::Idle; }
    [[nodiscard]] bool IsReadyBottlePickup() const;
    // From BottleResetStartTime into the pickup until the throw starts.
    [[nodiscard]] bool IsReadyBottleThrow() const noexcept;
    [[nodiscard]] State CurrState() const noexcept { return m_StateManager.CurrState(); }
    // The outcome of the last landing its bottle presented; None before the first.
    [[nodiscard]] LandingType LastLandingType() const noexcept { return m_LastLandingType; }

    // Takes up the model below this object: its animator, and its right hand for the bottle.
    void CheckModel();
    void PickupBottle() noexcept { m_IsRequestPickup = true; }
    // Commands a throw: only an upward swipe throws. The bottle takes the power's vertical part
    // and the imposed outcome now; the throw itself starts from the next Pickup step.
    void ThrowBottle(TouchController::SwipeDirection swipeDir, const engine::Vector2& power,
                     bool isForceResult, bool result, LandingType landingType);
    void VictoryPose() noexcept { m_IsRequestVictory = true; }
    void DefeatPose() noexcept { m_IsRequestDefeat = true; }

    // Authored
    const MotionParam* m_MotionParam = nullptr;
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    bool m_isPlayer = false;
    engine::Ref<BottleController> m_BottleController;
    engine::Ref<engine::Transform> m_EmojiEffect;  // where the reactions' emojis appear

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] engine::Delegate<LandingType> LandingHandler() noexcept {
        return engine::Delegate<LandingType>::Bind<&CharaController::OnLandingBottle>(this);
    }
    void OnLandingBottle(LandingType landingType);

    State IdleState();
    State PickupState();
    State ThrowState();
    State ThrowEndState();
    State LandingWaitState();
    State LandingSuccessState();
    State LandingFailureState();
    State VictoryState();
    State DefeatState();

    // The shared body of both reactions: held for LandingReactionDuration, back to Idle 0.5 s later.
    State LandingReaction(State self, int parameterHash);
    void SetBool(int hash, bool value);
    [[nodiscard]] bool GetBool(int hash) const;
    [[nodiscard]] bool IsFinishBattle() const;

    StateManager<State> m_StateManager;
    bool m_IsRequestPickup = false;
    bool m_IsRequestThrowBottle = false;
    bool m_IsRequestVictory = false;
    bool m_IsRequestDefeat = false;
    float m_ElapsedTime = 0.0f;
    engine::Ref<engine::Animator> m_Animator;
    LandingType m_LastLandingType = LandingType::None;
};

// Member names ("LandingWait"), or the number for a value that is no member.
[[nodiscard]] std::span<const std::string_view> EnumNames(CharaController::State) noexcept;

}  // namespace game
