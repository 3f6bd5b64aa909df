/*
 * Turns the first ground contact into a verdict in two steps. JudgedType picks the look from the
 * imposed landing type, or from the angle where none is imposed, and JudgeLanding maps that look
 * to an outcome and a count. Standings and drops are final at once, while a wobble goes through
 * Wobble, which settles how it ends. No state is kept between calls.
 */
#include "game/battle/JudgeLanding.h"

namespace game {
namespace {

using LandingType = BottleController::LandingType;

// Nothing imposed but the result: the angle picks the look, a wobble where it is close. A forced
// success wobbles towards whichever end it is nearer.
LandingType Fallback(const LandingContact& contact, const LandingRules& rules) {
    const float angle = contact.angle;
    const bool isForcedSuccess = contact.isForceResult && contact.result;
    // For a forced success the two half circles cover the whole turn, so it never reaches Drop. A
    // forced failure can still look like a wobble here; Wobble then lets it fall.
    if ((isForcedSuccess && (angle <= 90.0f || angle >= 270.0f)) ||
        BottleController::CheckAngle(angle, rules.successWarningAngle, false)) {
        return LandingType::Warning;
    }
    // At exactly 90 or 270 the test above has already answered, so a forced success wobbles
    // upright at 90 and on the cap at 100.
    if ((isForcedSuccess && angle >= 90.0f && angle <= 270.0f) ||
        BottleController::CheckAngle(angle, rules.successReversWarningAngle, true)) {
        return LandingType::ReversWarning;
    }
    return LandingType::Drop;
}

// The look of the landing: a standing, a wobble or a drop.
LandingType JudgedType(const LandingContact& contact, const LandingRules& rules) {
    const LandingType forced = contact.forceLandingType;
    if (contact.isFinishBattle) {
        if (forced == LandingType::ReversWarning) return LandingType::ReversWarning;
        if (forced == LandingType::Warning) return LandingType::Warning;
        if (forced == LandingType::None) return Fallback(contact, rules);
        // An imposed Landing or ReversLanding ends here too, as a drop.
        return LandingType::Drop;
    }
    // A forced failure must not stand by its angle: at 5 degrees with a landing window of 10 it
    // skips both angle tests and is left to Fallback.
    const bool mayStandOnAngle = forced == LandingType::None && !(contact.isForceResult && !contact.result);
    // The imposed result is not consulted, so an imposed Landing stands even beside a forced
    // failure.
    if (forced == LandingType::Landing) return LandingType::Landing;
    if (mayStandOnAngle && BottleController::CheckAngle(contact.angle, rules.successLandingAngle, false)) {
        return LandingType::Landing;
    }
    if (mayStandOnAngle && BottleController::CheckAngle(contact.angle, rules.successReversLandingAngle, true)) {
        return LandingType::ReversLanding;
    }
    if (forced == LandingType::Warning) return LandingType::Warning;
    if (forced == LandingType::ReversLanding) return LandingType::ReversLanding;
    if (forced == LandingType::ReversWarning) return LandingType::ReversWarning;
    if (forced == LandingType::None) return Fallback(contact, rules);
    return LandingType::Drop;
}

// A wobble ends standing as `standing`, worth `count`, or drops.
LandingVerdict Wobble(LandingType wobble, LandingType standing, int count, const LandingContact& contact,
                      const LandingRules& rules, const std::function<float()>& drawWobble) {
    // A decided match lets nothing stand, and draws nothing.
    const bool stands = !contact.isFinishBattle && (contact.isForceResult
                                                        ? contact.result
                                                        : drawWobble() <= rules.landingWarningSuccessRate);
    // The draw is compared inclusively: at a rate of 0.3 a draw of 0.3 stands, while 0.31 drops
    // and counts 0.
    return stands ? LandingVerdict{wobble, standing, count} : LandingVerdict{wobble, LandingType::Drop, 0};
}

}  // namespace

LandingVerdict JudgeLanding(const LandingContact& contact, const LandingRules& rules,
                            const std::function<float()>& drawWobble) {
    switch (JudgedType(contact, rules)) {
        case LandingType::Landing:
            return {LandingType::Landing, LandingType::Landing, 1};
        case LandingType::ReversLanding:
            return {LandingType::ReversLanding, LandingType::ReversLanding, 2};
        case LandingType::Warning:
            return Wobble(LandingType::Warning, LandingType::Landing, 1, contact, rules, drawWobble);
        case LandingType::ReversWarning:
            return Wobble(LandingType::ReversWarning, LandingType::ReversLanding, 2, contact, rules, drawWobble);
        default:
            return {LandingType::Drop, LandingType::Drop, 0};
    }
}

}  // namespace game
