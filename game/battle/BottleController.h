#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Action.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Bottle.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"

namespace game {

class CharaController;

// Drives one character's bottle: it rests, is picked up and carried into the hand, flies
// spinning towards its landing point, and is judged at its first touch of the ground.
//
// The controller sits on the table top, turned as its character is; the model, as made under it,
// stands there in its home pose. A bottle put on its cap (whose origin is its top marker's height
// above the cap) rests on the table, and one standing upright has its base on it.
//
// The flight's height belongs to the physics, but its horizontal path and its spin are set here
// every frame. The spin is tracked as a number, the pitch in degrees, and that number is what the
// judgement reads: 180 when the bottle leaves the hand cap down, 0 upright, falling as it turns.
//
// Contacts arrive from the physics step between updates. The judgement only records its verdict
// and the after-landing count there; everything visible happens in the landing states at the
// following update.
class BottleController final : public engine::Behaviour {
public:
    enum class LandingType : std::int32_t {
        None = 0,
        Landing = 1,
        Warning = 2,
        ReversLanding = 3,
        ReversWarning = 4,
        Drop = 5,
    };

    // Each landing state is its landing type + 3.
    enum class State : std::int32_t {
        None = 0,
        Idle = 1,
        Pickup = 2,
        Throw = 3,
        Landing = 4,
        Warning = 5,
        ReversLanding = 6,
        ReversWarning = 7,
        Drop = 8,
    };

    BottleController() = default;

    // Requests, consumed by the state machine's next step.
    void PickupBottle() noexcept { m_IsRequestPickup = true; }
    void ThrowBottle() noexcept { m_IsRequestThrow = true; }
    // Drops both requests and hands the body back to the physics; the state stays as it is.
    void ReleaseBottle();
    void SetHandTransform(engine::Ref<engine::Transform> hand) noexcept { m_Hand = hand; }
    // Only the vertical component counts: the throw is one upward impulse.
    void SetThrowPower(const engine::Vector2& power) noexcept { m_ThrowPower = power.y; }
    // What the next landing imposes: a forced success or failure, or a landing type (None for
    // none).
    void SetForceResult(bool isForceResult, bool result, LandingType landingType) noexcept;

    [[nodiscard]] State CurrState() const noexcept { return m_StateManager.CurrState(); }
    [[nodiscard]] bool IsIdle() const noexcept { return m_StateManager.CurrState() == State::Idle; }
    [[nodiscard]] bool IsPickup() const noexcept { return m_StateManager.CurrState() == State::Pickup; }
    // The final outcome of the last landing (Landing, ReversLanding or Drop).
    [[nodiscard]] LandingType PrevLandingType() const noexcept { return m_PrevLandingType; }

    // Subscribed to the bottle's ground contacts: has the flight's first contact judged
    // (JudgeLanding) and records the verdict and its count, nothing more.
    void OnGroundContact(const engine::Collision& collision);
    // Whether the angle lies within successAngle of upright (0/360) or, isRevers, of upside
    // down (180); the bounds count.
    [[nodiscard]] static bool CheckAngle(float angle, float successAngle, bool isRevers) noexcept;
    // Brings the thrower's shown count up to its after-landing count.
    void DetermineSuccessCount();

    // Authored
    const GameLevelDesignParam* m_GameLevelDesignParam = nullptr;
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    const MotionParam* m_MotionParam = nullptr;
    engine::Ref<CharaController> m_CharaController;
    engine::Ref<engine::Transform> m_LandingPoint;

    // Raised once per landing, once it has been shown, with its final outcome.
    engine::Action<LandingType> OnLandingAction;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // Tests pose the spin angle directly to reach exact judgement angles.
    friend class BottleControllerTestAccess;

    [[nodiscard]] engine::Delegate<const engine::Collision&> GroundContactHandler() noexcept {
        return engine::Delegate<const engine::Collision&>::Bind<&BottleController::OnGroundContact>(this);
    }
    [[nodiscard]] bool IsPlayer() const;

    State IdleState();
    State PickupState();
    State ThrowState();
    State LandingState();
    State WarningState();
    State ReversLandingState();
    State ReversWarningState();
    State DropState();

    // Where the carried bottle's origin goes so that its grip sits at the hand.
    [[nodiscard]] engine::Vector3 HandTarget() const;
    // The carried bottle's world rotation: cap down, turned as the character is.
    [[nodiscard]] engine::Quaternion CarryRotation() const;
    // Upright where it stands, its base on the table top.
    void StandUpright();
    // The landed bottle is taken off the physics: still, unturned by it and out of collisions.
    void SettleBody();
    // Stands the bottle on its cap on the table.
    void PoseOnCap();
    // Lifts a pose set by hand until no point of the hull lies below the table top.
    void KeepHullAboveTable();
    // Adds to the thrower's after-landing count.
    void AddSuccessCountAfterLanding(int count);
    struct WobbleFrame {
        float angle;  // the pitch to show
        bool isOver;  // the wobble has run its duration: this frame is its last
    };
    // One frame of either wobble: its clock advanced and the pitch it shows, swinging from the
    // contact angle to `settleAngle` over `duration`, rocked on the way by `curve` to the side
    // the bottle leans to.
    [[nodiscard]] WobbleFrame WobbleStep(float duration, float settleAngle, const engine::AnimationCurve& curve);
    void SuccessPresentation();
    void FailurePresentation();
    State ClosePresentation(LandingType landingType);

    LandingType m_LandingType = LandingType::None;
    LandingType m_PrevLandingType = LandingType::None;
    LandingType m_LandingTypeAfterWarning = LandingType::None;
    float m_ThrowPower = 0.0f;
    StateManager<State> m_StateManager;
    engine::Ref<Bottle> m_Bottle;
    engine::Ref<engine::Transform> m_BottleModel;
    engine::Ref<engine::Transform> m_BottleTop;
    engine::Ref<engine::Transform> m_BottlePickup;
    engine::Ref<engine::Rigidbody> m_Body;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::Transform> m_Hand;
    float m_ElapsedTime = 0.0f;
    bool m_IsInitPickupPos = false;
    bool m_IsRequestPickup = false;
    bool m_IsRequestThrow = false;
    engine::Vector3 m_BottleFirstPosition{0.0f};
    float m_BottleStandingHeight = 0.0f;  // the model's local height when it stands on its base
    engine::Quaternion m_BottleFirstRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 m_BottleStartPosition{0.0f};
    engine::Quaternion m_BottleStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 m_BottleAngles{0.0f};
    bool m_IsForceResult = false;
    bool m_Result = false;
    LandingType m_ForceLandingType = LandingType::None;
};

// Member names ("ReversLanding"), or the number for a value that is no member.
[[nodiscard]] std::span<const std::string_view> EnumNames(BottleController::State) noexcept;
[[nodiscard]] std::span<const std::string_view> EnumNames(BottleController::LandingType) noexcept;

}  // namespace game
