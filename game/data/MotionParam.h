#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace game {

// Every timing, scale, offset and curve of the game's motions. Shared by reference and read at
// each use, so the components never keep copies of its values. Times are in seconds of scaled
// frame time.
class MotionParam {
public:
    MotionParam();

    [[nodiscard]] float WaterMeterChangeDuration() const noexcept { return m_WaterMeterChangeDuration; }
    [[nodiscard]] float WaterMeterUpDownDuration() const noexcept { return m_WaterMeterUpDownDuration; }
    [[nodiscard]] float ThrowGaugeDuration() const noexcept { return m_ThrowGaugeDuration; }
    [[nodiscard]] float CountdownInterval() const noexcept { return m_CountdownInterval; }
    [[nodiscard]] float CountdownStartDuration() const noexcept { return m_CountdownStartDuration; }
    [[nodiscard]] float CountdownMinScale() const noexcept { return m_CountdownMinScale; }
    [[nodiscard]] float CountdownMaxScale() const noexcept { return m_CountdownMaxScale; }
    [[nodiscard]] float SwipeTouchDownDuration() const noexcept { return m_SwipeTouchDownDuration; }
    [[nodiscard]] float SwipeTouchDownScale() const noexcept { return m_SwipeTouchDownScale; }
    [[nodiscard]] float SwipeSlideDuration() const noexcept { return m_SwipeSlideDuration; }
    [[nodiscard]] float SwipeFinishInterval() const noexcept { return m_SwipeFinishInterval; }
    [[nodiscard]] float FinishBgOpenCloseDuration() const noexcept { return m_FinishBgOpenCloseDuration; }
    [[nodiscard]] float FinishInOutDuration() const noexcept { return m_FinishInOutDuration; }
    [[nodiscard]] float FinishIdleDuration() const noexcept { return m_FinishIdleDuration; }
    [[nodiscard]] float ResultFadeDuration() const noexcept { return m_ResultFadeDuration; }
    [[nodiscard]] float ResultIdleDuration() const noexcept { return m_ResultIdleDuration; }
    [[nodiscard]] float BottleResetStartTime() const noexcept { return m_BottleResetStartTime; }
    [[nodiscard]] float BottleResetTime() const noexcept { return m_BottleResetTime; }
    [[nodiscard]] const engine::Vector3& BottleOffsetPosition() const noexcept {
        return m_BottleOffsetPosition;
    }
    // Raw components as authored, not of unit length; normalise before use as a rotation.
    [[nodiscard]] const engine::Quaternion& BottleOffsetRotation() const noexcept {
        return m_BottleOffsetRotation;
    }
    [[nodiscard]] float ThrowTime() const noexcept { return m_ThrowTime; }
    [[nodiscard]] float BottleShotTime() const noexcept { return m_BottleShotTime; }
    [[nodiscard]] float ThrowPower() const noexcept { return m_ThrowPower; }
    [[nodiscard]] float LandingReactionDuration() const noexcept { return m_LandingReactionDuration; }
    [[nodiscard]] float WarningDuration() const noexcept { return m_WarningDuration; }
    // Wobble angle offsets in degrees over normalised wobble time 0..1; empty unless authored.
    [[nodiscard]] const engine::AnimationCurve& WarningSuccessCurve() const noexcept {
        return m_WarningSuccessCurve;
    }
    [[nodiscard]] const engine::AnimationCurve& WarningFailureCurve() const noexcept {
        return m_WarningFailureCurve;
    }
    [[nodiscard]] float ReversWarningDuration() const noexcept { return m_ReversWarningDuration; }
    [[nodiscard]] const engine::AnimationCurve& ReversWarningSuccessCurve() const noexcept {
        return m_ReversWarningSuccessCurve;
    }
    [[nodiscard]] const engine::AnimationCurve& ReversWarningFailureCurve() const noexcept {
        return m_ReversWarningFailureCurve;
    }

    // The asset from its JSON document, held to every rule of loading; an invalid one is an
    // engine::AssetError "<file>: <field>: <rule>".
    [[nodiscard]] static MotionParam Read(const nlohmann::json& document, const std::string& file);

private:
    float m_WaterMeterChangeDuration = 0.25f;
    float m_WaterMeterUpDownDuration = 1.0f;
    float m_ThrowGaugeDuration = 1.0f;
    float m_CountdownInterval = 1.0f;
    float m_CountdownStartDuration = 1.0f;
    float m_CountdownMinScale = 1.0f;
    float m_CountdownMaxScale = 1.2f;
    float m_SwipeTouchDownDuration = 0.5f;
    float m_SwipeTouchDownScale = 1.2f;
    float m_SwipeSlideDuration = 1.0f;
    float m_SwipeFinishInterval = 0.5f;
    float m_FinishBgOpenCloseDuration = 0.25f;
    float m_FinishInOutDuration = 0.25f;
    float m_FinishIdleDuration = 0.5f;
    float m_ResultFadeDuration = 0.25f;
    float m_ResultIdleDuration = 0.25f;
    float m_BottleResetStartTime = 0.15f;
    float m_BottleResetTime = 0.5f;
    engine::Vector3 m_BottleOffsetPosition{-0.013f, 0.0f, -0.073f};
    // (x 90, y 0, z 0, w 0): normalised, a half turn about X.
    engine::Quaternion m_BottleOffsetRotation{0.0f, 90.0f, 0.0f, 0.0f};  // w, x, y, z
    float m_ThrowTime = 0.5f;
    float m_BottleShotTime = 0.5f;
    float m_ThrowPower = 0.5f;
    float m_LandingReactionDuration = 1.0f;
    float m_WarningDuration = 0.25f;
    engine::AnimationCurve m_WarningSuccessCurve;
    engine::AnimationCurve m_WarningFailureCurve;
    float m_ReversWarningDuration = 0.25f;
    engine::AnimationCurve m_ReversWarningSuccessCurve;
    engine::AnimationCurve m_ReversWarningFailureCurve;
};

}  // namespace game
