#include "game/battle/BottleController.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/battle/CharaController.h"
#include "game/battle/JudgeLanding.h"
#include "game/framework/AdvanceElapsed.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EffectManager.h"

namespace game {
namespace {

using LandingType = BottleController::LandingType;
using State = BottleController::State;

// The pickup's fixed timings: the move back home takes 0.1 s, and the move into the hand starts
// 0.7 s into the pickup.
constexpr float kHomeMoveTime = 0.1f;
constexpr float kHandMoveStartTime = 0.7f;
// Share of the remaining horizontal way to the landing point covered in each frame of flight.
constexpr float kSteerRate = 0.1f;

// The sign of a wobble's swing, and the way an upright one settles: a bottle tilted past 180
// goes on up to 360, one short of it comes back to 0.
[[nodiscard]] float WobbleSide(float contactAngle) noexcept {
    return contactAngle - 180.0f > 0.0f ? 1.0f : -1.0f;
}

}  // namespace

std::span<const std::string_view> EnumNames(BottleController::State) noexcept {
    static constexpr std::array<std::string_view, 9> kNames{
        "None", "Idle", "Pickup", "Throw", "Landing", "Warning", "ReversLanding", "ReversWarning", "Drop"};
    return kNames;
}

std::span<const std::string_view> EnumNames(BottleController::LandingType) noexcept {
    static constexpr std::array<std::string_view, 6> kNames{"None",          "Landing",       "Warning",
                                                            "ReversLanding", "ReversWarning", "Drop"};
    return kNames;
}

void BottleController::ReleaseBottle() {
    m_IsRequestPickup = false;
    m_IsRequestThrow = false;
    if (m_Body) m_Body->SetIsKinematic(false);
    if (m_Collider) m_Collider->SetEnabled(true);
}

void BottleController::SetForceResult(bool isForceResult, bool result, LandingType landingType) noexcept {
    m_IsForceResult = isForceResult;
    m_Result = result;
    m_ForceLandingType = landingType;
}

void BottleController::OnEnable() {
    // The first enabling comes before Start has made the bottle; Start subscribes then.
    if (m_Bottle) m_Bottle->OnGroundContactAction.Add(GroundContactHandler());
}

void BottleController::OnDisable() {
    if (m_Bottle) m_Bottle->OnGroundContactAction.Remove(GroundContactHandler());
}

void BottleController::Start() {
    const engine::ObjectTemplate& model = m_GameTemporaryParam->GetBottleParam().Model();
    if (!model) {
        engine::Debug::LogError("BottleController on '{}': the bottle type \"{}\" has no model",
                                gameObject().name(), m_GameTemporaryParam->GetBottleParam().BottleName());
        return;
    }
    engine::Instantiate(model, &transform());

    m_Bottle = GetComponentInChildren<Bottle>();
    if (!m_Bottle) {
        engine::Debug::LogError("BottleController on '{}': the model \"{}\" carries no Bottle",
                                gameObject().name(), model.name());
        return;
    }
    m_Bottle->OnGroundContactAction.Add(GroundContactHandler());

    engine::Transform& bottle = m_Bottle->transform();
    m_BottleModel = bottle;
    m_BottleTop = bottle.GetChild(0);
    m_BottlePickup = bottle.GetChild(1);
    m_Body = bottle.gameObject().GetComponent<engine::Rigidbody>();
    m_Collider = bottle.gameObject().GetComponent<engine::Collider>();

    // Home is where the model stands as made, its base on the table top: a pickup brings it back
    // there rather than to the controller's own origin, which would sink the bottle into the table.
    m_BottleFirstPosition = bottle.position();
    m_BottleFirstRotation = bottle.rotation();
    m_BottleStandingHeight = bottle.localPosition().y;

    m_StateManager.SetImmediateExecution(true);
    m_StateManager.AddState(State::Idle, [this] { return IdleState(); });
    m_StateManager.AddState(State::Pickup, [this] { return PickupState(); });
    m_StateManager.AddState(State::Throw, [this] { return ThrowState(); });
    m_StateManager.AddState(State::Landing, [this] { return LandingState(); });
    m_StateManager.AddState(State::Warning, [this] { return WarningState(); });
    m_StateManager.AddState(State::ReversLanding, [this] { return ReversLandingState(); });
    m_StateManager.AddState(State::ReversWarning, [this] { return ReversWarningState(); });
    m_StateManager.AddState(State::Drop, [this] { return DropState(); });
    m_StateManager.SetCurrState(State::Idle);
}

void BottleController::Update() {
    m_StateManager.Update();
}

bool BottleController::IsPlayer() const {
    return m_CharaController && m_CharaController->IsPlayer();
}

engine::Vector3 BottleController::HandTarget() const {
    // Without a hand there is nowhere to carry the bottle: it waits at home.
    if (!m_Hand) return m_BottleFirstPosition;
    // Both offsets are authored for a character facing +Z; one turned round turns them with it.
    return m_Hand->position() +
           m_BottleFirstRotation * (m_MotionParam->BottleOffsetPosition() - m_BottlePickup->localPosition());
}

engine::Quaternion BottleController::CarryRotation() const {
    // Turned with the character too, so that each side spins its bottle forwards over its own throw.
    return m_BottleFirstRotation * engine::NormalizeRotation(m_MotionParam->BottleOffsetRotation());
}

void BottleController::StandUpright() {
    engine::Transform& bottle = *m_BottleModel;
    const engine::Vector3 local = bottle.localPosition();
    bottle.SetLocalPosition({local.x, m_BottleStandingHeight, local.z});
    bottle.SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

BottleController::State BottleController::IdleState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Bottle.Idle");
        m_IsRequestThrow = false;
        m_LandingType = LandingType::None;
    }
    if (m_IsRequestPickup) {
        m_IsRequestPickup = false;
        return State::Pickup;
    }
    return State::Idle;
}

BottleController::State BottleController::PickupState() {
    const MotionParam& motion = *m_MotionParam;
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Bottle.Pickup");
        m_IsInitPickupPos = false;
    }
    AdvanceElapsed(m_StateManager, m_ElapsedTime);
    const float t = m_ElapsedTime;
    engine::Transform& bottle = *m_BottleModel;

    // Back to the home pose, from wherever the last landing left the bottle.
    if (t >= motion.BottleResetStartTime()) {
        if (!m_IsInitPickupPos) {
            m_IsInitPickupPos = true;
            m_Body->SetIsKinematic(true);
            m_Collider->SetEnabled(false);
            m_BottleStartPosition = bottle.position();
            m_BottleStartRotation = bottle.rotation();
        }
        const float s = engine::Mathf::Clamp01((t - motion.BottleResetStartTime()) / kHomeMoveTime);
        bottle.SetPositionAndRotation(engine::Lerp(m_BottleStartPosition, m_BottleFirstPosition, s),
                                      engine::Lerp(m_BottleStartRotation, m_BottleFirstRotation, s));
    }
    // Then into the hand, which it follows once there; it is never parented to the hand.
    if (t >= kHandMoveStartTime) {
        const float u = engine::Mathf::Clamp01((t - kHandMoveStartTime) / motion.BottleResetTime());
        const engine::Vector3 target = HandTarget();
        bottle.SetPositionAndRotation(m_BottleFirstPosition + (target - m_BottleFirstPosition) * u,
                                      engine::Lerp(m_BottleFirstRotation, CarryRotation(), u));
    }

    if (m_IsRequestThrow) {
        m_IsRequestThrow = false;
        bottle.SetPositionAndRotation(HandTarget(), CarryRotation());
        // Carried cap down, this reads (180, 0, 0): the spin starts from upside down.
        m_BottleAngles = bottle.localEulerAngles();
        return State::Throw;
    }
    return State::Pickup;
}

BottleController::State BottleController::ThrowState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Bottle.Throw");
        m_IsRequestThrow = false;
        m_Collider->SetEnabled(true);
        m_Body->SetIsKinematic(false);
        m_Body->AddForce(engine::Vector3(0.0f, 1.0f, 0.0f) * (m_ThrowPower * m_MotionParam->ThrowPower()),
                         engine::ForceMode::Impulse);
        m_LandingType = LandingType::None;
    } else if (m_LandingType >= LandingType::Landing && m_LandingType <= LandingType::Drop) {
        // Judged at a contact since the last update.
        return static_cast<State>(static_cast<std::int32_t>(m_LandingType) + 3);
    }

    engine::Transform& bottle = *m_BottleModel;
    // The height is the physics'; across the table the bottle homes in on its landing point.
    if (m_LandingPoint) {
        const engine::Vector3 p = bottle.position();
        const engine::Vector3 q = m_LandingPoint->position();
        bottle.SetPosition({p.x + (q.x - p.x) * kSteerRate, p.y, p.z + (q.z - p.z) * kSteerRate});
    }

    // The spin is counted here, never read back from the object, so the judgement sees exactly
    // the angle the bottle was shown at.
    float angle = m_BottleAngles.x -
                  m_GameTemporaryParam->GetBottleRotationSpeed(IsPlayer()) * engine::Time::deltaTime();
    if (angle < 0.0f) angle += 360.0f;
    m_BottleAngles.x = angle;
    bottle.SetLocalEulerAngles({angle, m_BottleAngles.y, m_BottleAngles.z});
    return State::Throw;
}

void BottleController::OnGroundContact(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    if (other == nullptr || !other->CompareTag(Bottle::kGroundTag)) return;
    // Only the first ground contact of a flight is judged; bounces are not.
    if (m_StateManager.CurrState() != State::Throw || m_LandingType != LandingType::None) return;

    float angle = m_BottleAngles.x;
    if (angle < 0.0f) angle += 360.0f;
    engine::Debug::Log("LandingAngle: {0}", angle);

    const GameLevelDesignParam& rules = *m_GameLevelDesignParam;
    const LandingVerdict verdict =
        JudgeLanding({angle, m_IsForceResult, m_Result, m_ForceLandingType,
                      m_GameTemporaryParam->IsFinishBattleAfterLanding()},
                     {rules.SuccessLandingAngle(), rules.SuccessReversLandingAngle(), rules.SuccessWarningAngle(),
                      rules.SuccessReversWarningAngle(), rules.LandingWarningSuccessRate()},
                     &engine::Random::value);
    m_LandingType = verdict.landingType;
    m_LandingTypeAfterWarning = m_PrevLandingType = verdict.outcome;
    // Counted now, though a wobble shows it only when it ends, so the match can stop at once.
    if (verdict.count > 0) AddSuccessCountAfterLanding(verdict.count);
}

bool BottleController::CheckAngle(float angle, float successAngle, bool isRevers) noexcept {
    if (isRevers) return 180.0f - successAngle <= angle && angle <= 180.0f + successAngle;
    return angle >= 360.0f - successAngle || angle <= successAngle;
}

void BottleController::AddSuccessCountAfterLanding(int count) {
    GameTemporaryParam& record = *m_GameTemporaryParam;
    if (IsPlayer()) {
        record.SetPlayerSuccessCountAfterLanding(record.PlayerSuccessCountAfterLanding() + count);
    } else {
        record.SetEnemySuccessCountAfterLanding(record.EnemySuccessCountAfterLanding() + count);
    }
}

void BottleController::DetermineSuccessCount() {
    GameTemporaryParam& record = *m_GameTemporaryParam;
    if (IsPlayer()) {
        record.SetPlayerSuccessCount(record.PlayerSuccessCountAfterLanding());
    } else {
        record.SetEnemySuccessCount(record.EnemySuccessCountAfterLanding());
    }
}

void BottleController::SettleBody() {
    m_Body->SetIsKinematic(true);
    m_Body->SetVelocity(engine::Vector3(0.0f));
    // Freezing the rotation and freeing it again clears any spin the contact left on the body.
    m_Body->SetFreezeRotation(true);
    m_Body->SetFreezeRotation(false);
    m_Collider->SetEnabled(false);
}

void BottleController::PoseOnCap() {
    engine::Transform& bottle = *m_BottleModel;
    const engine::Vector3 local = bottle.localPosition();
    // The home pose is on the table top, so the top marker's height puts the cap on it.
    bottle.SetLocalPosition({local.x, m_BottleTop->localPosition().y, local.z});
    bottle.SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
}

void BottleController::KeepHullAboveTable() {
    const auto* hull = engine::ComponentCast<const engine::ConvexHullCollider>(m_Collider.Get());
    if (hull == nullptr) return;
    engine::Transform& bottle = *m_BottleModel;
    const engine::Quaternion rotation = bottle.localRotation();
    const engine::Vector3 scale = bottle.localScale();
    float lowest = std::numeric_limits<float>::max();
    for (const engine::Vector3& point : hull->points()) lowest = std::min(lowest, (rotation * (point * scale)).y);
    // The controller stands on the table top, so its local height 0 is the top.
    const float bottom = lowest - engine::ConvexHullCollider::kMargin;
    const engine::Vector3 local = bottle.localPosition();
    if (local.y + bottom < 0.0f) bottle.SetLocalPosition({local.x, -bottom, local.z});
}

void BottleController::SuccessPresentation() {
    DetermineSuccessCount();
    // The services may be missing (a bare scene); the landing then goes unheard and unseen.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(SEParam::SEType::LandingSuccess);
    if (EffectManager* effects = EffectManager::Instance(); effects != nullptr && m_LandingPoint) {
        engine::Transform* point = m_LandingPoint.Get();
        // Fire and forget: nothing moves them later, and a missing template is the manager's to report.
        effects->PlayEffect(EffectParam::EffectType::BottleLandingSuccess, point->position(), point);
        effects->PlayEffect(EffectParam::EffectType::BottleLandingSuccess2, point->position(), point);
    }
}

void BottleController::FailurePresentation() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(SEParam::SEType::LandingFailure);
}

BottleController::State BottleController::ClosePresentation(LandingType landingType) {
    OnLandingAction.Invoke(landingType);
    m_GameTemporaryParam->SetNextBottle(IsPlayer());
    return State::Idle;
}

BottleController::State BottleController::LandingState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Bottle.Landing");
        SettleBody();
        StandUpright();
    }
    SuccessPresentation();
    return ClosePresentation(LandingType::Landing);
}

BottleController::State BottleController::ReversLandingState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Bottle.ReversLanding");
        SettleBody();
        PoseOnCap();
    }
    SuccessPresentation();
    return ClosePresentation(LandingType::ReversLanding);
}

BottleController::WobbleFrame BottleController::WobbleStep(float duration, float settleAngle,
                                                           const engine::AnimationCurve& curve) {
    AdvanceElapsed(m_StateManager, m_ElapsedTime);
    const float s = engine::Mathf::Clamp01(m_ElapsedTime / duration);
    const float contactAngle = m_BottleAngles.x;
    const float angle = engine::Mathf::Repeat360(contactAngle + (settleAngle - contactAngle) * s +
                                                 curve.Evaluate(s) * WobbleSide(contactAngle));
    return {angle, m_ElapsedTime >= duration};
}

BottleController::State BottleController::WarningState() {
    engine::Transform& bottle = *m_BottleModel;
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Bottle.Warning");
        m_BottleStartPosition = bottle.position();
    }
    const MotionParam& motion = *m_MotionParam;
    const bool stands = m_LandingTypeAfterWarning == LandingType::Landing;
    const float upright = WobbleSide(m_BottleAngles.x) > 0.0f ? 360.0f : 0.0f;
    const WobbleFrame frame = WobbleStep(motion.WarningDuration(), upright,
                                         stands ? motion.WarningSuccessCurve() : motion.WarningFailureCurve());
    bottle.SetLocalEulerAngles({frame.angle, m_BottleAngles.y, m_BottleAngles.z});
    // Over the contact point; it rocks at whatever height the table lets it.
    const engine::Vector3 p = bottle.position();
    bottle.SetPosition({m_BottleStartPosition.x, p.y, m_BottleStartPosition.z});

    if (!frame.isOver) return State::Warning;
    if (stands) {
        m_Body->SetIsKinematic(true);
        m_Body->SetVelocity(engine::Vector3(0.0f));
        // The wobble ends upright; its base goes back onto the table top, wherever the rocking left it.
        StandUpright();
        SuccessPresentation();
    } else {
        // Left tilted past its balance, the physics topples it.
        FailurePresentation();
    }
    return ClosePresentation(m_LandingTypeAfterWarning);
}

BottleController::State BottleController::ReversWarningState() {
    if (m_StateManager.IsChangedState()) {
        engine::Debug::Log("Bottle.ReversWarning");
        // Balanced on its cap it may rise, fall and turn, but not slide off its spot.
        m_Body->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                               engine::RigidbodyConstraints::FreezePositionZ);
    }
    const MotionParam& motion = *m_MotionParam;
    const bool stands = m_LandingTypeAfterWarning == LandingType::ReversLanding;
    const WobbleFrame frame =
        WobbleStep(motion.ReversWarningDuration(), 180.0f,
                   stands ? motion.ReversWarningSuccessCurve() : motion.ReversWarningFailureCurve());
    // In the controller's frame, so that the opponent's bottle rocks the way it spun.
    m_BottleModel->SetLocalEulerAngles({frame.angle, 0.0f, 0.0f});
    // Turned by hand about its centre, the hull would reach into the table, and with X and Z frozen
    // the solver could only push it out downwards: it would sink instead of falling over.
    KeepHullAboveTable();

    if (!frame.isOver) return State::ReversWarning;
    if (stands) {
        SettleBody();
        m_Body->SetConstraints(m_Body->constraints() & ~engine::RigidbodyConstraints::FreezePosition);
        PoseOnCap();
        SuccessPresentation();
    } else {
        // The X and Z freeze stays on the body until a later wobble on the cap ends standing.
        FailurePresentation();
    }
    return ClosePresentation(m_LandingTypeAfterWarning);
}

BottleController::State BottleController::DropState() {
    if (m_StateManager.IsChangedState()) engine::Debug::Log("Bottle.Drop");
    FailurePresentation();
    return ClosePresentation(LandingType::Drop);
}

}  // namespace game
