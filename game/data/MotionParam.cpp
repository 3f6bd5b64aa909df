/*
 * Builds the motion settings from a JSON document. A record holding the field defaults is passed
 * field by field through one reader, which knows the file name for its error messages; a last
 * check refuses keys that nothing asked for, and the record is returned by value.
 */
#include "game/data/MotionParam.h"

#include "engine/core/AssetReader.h"

namespace game {

// Every default sits at its field; the curves start empty and exist only as the asset supplies them.
MotionParam::MotionParam() = default;

MotionParam MotionParam::Read(const nlohmann::json& document, const std::string& file) {
    engine::AssetReader r(document, file);
    MotionParam m;

    // The durations that animations divide by must be positive; the others may be 0.
    r.ReadPositive("m_WaterMeterChangeDuration", m.m_WaterMeterChangeDuration);
    r.ReadPositive("m_WaterMeterUpDownDuration", m.m_WaterMeterUpDownDuration);
    r.ReadPositive("m_ThrowGaugeDuration", m.m_ThrowGaugeDuration);
    r.ReadPositive("m_CountdownInterval", m.m_CountdownInterval);
    r.ReadPositive("m_CountdownStartDuration", m.m_CountdownStartDuration);
    // The two scales are read independently; nothing here requires the minimum to lie below the
    // maximum.
    r.Read("m_CountdownMinScale", m.m_CountdownMinScale);
    r.Read("m_CountdownMaxScale", m.m_CountdownMaxScale);
    r.ReadPositive("m_SwipeTouchDownDuration", m.m_SwipeTouchDownDuration);
    r.Read("m_SwipeTouchDownScale", m.m_SwipeTouchDownScale);
    r.ReadPositive("m_SwipeSlideDuration", m.m_SwipeSlideDuration);
    r.Read("m_SwipeFinishInterval", m.m_SwipeFinishInterval);
    r.ReadPositive("m_FinishBgOpenCloseDuration", m.m_FinishBgOpenCloseDuration);
    r.ReadPositive("m_FinishInOutDuration", m.m_FinishInOutDuration);
    r.Read("m_FinishIdleDuration", m.m_FinishIdleDuration);
    r.ReadPositive("m_ResultFadeDuration", m.m_ResultFadeDuration);
    r.Read("m_ResultIdleDuration", m.m_ResultIdleDuration);
    // The start time may be 0, which begins the reset without delay, but the reset's own length
    // below must be positive.
    r.Read("m_BottleResetStartTime", m.m_BottleResetStartTime);
    r.ReadPositive("m_BottleResetTime", m.m_BottleResetTime);
    r.Read("m_BottleOffsetPosition", m.m_BottleOffsetPosition);
    // Stored with its components as read; bringing it to unit length is left to whoever uses it as
    // a rotation.
    r.Read("m_BottleOffsetRotation", m.m_BottleOffsetRotation);
    r.Read("m_ThrowTime", m.m_ThrowTime);
    r.Read("m_BottleShotTime", m.m_BottleShotTime);
    r.Read("m_ThrowPower", m.m_ThrowPower);
    r.Read("m_LandingReactionDuration", m.m_LandingReactionDuration);
    r.ReadPositive("m_WarningDuration", m.m_WarningDuration);
    // The curve runs over normalised time 0..1, which is why the duration read before it has to be
    // positive.
    r.Read("m_WarningSuccessCurve", m.m_WarningSuccessCurve);
    r.Read("m_WarningFailureCurve", m.m_WarningFailureCurve);
    // Keys are spelled exactly like their fields, "Revers" included. Respelling one here would
    // turn the key in an existing asset into an unknown one.
    r.ReadPositive("m_ReversWarningDuration", m.m_ReversWarningDuration);
    r.Read("m_ReversWarningSuccessCurve", m.m_ReversWarningSuccessCurve);
    r.Read("m_ReversWarningFailureCurve", m.m_ReversWarningFailureCurve);
    // Must stay after the last read: it is given no list of names, so the keys it knows are those
    // requested above. Read a new field before this line.
    r.RejectUnknownKeys();
    return m;
}

}  // namespace game
