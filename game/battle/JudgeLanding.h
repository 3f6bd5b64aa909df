#pragma once

#include <functional>

#include "game/battle/BottleController.h"

namespace game {

// What the first ground contact of a flight is judged on.
struct LandingContact {
    float angle = 0.0f;  // the spin at the contact, in [0, 360): 0 upright, 180 on the cap
    // What the thrower imposed: a forced success or failure, or a landing type (None for none).
    bool isForceResult = false;
    bool result = false;
    BottleController::LandingType forceLandingType = BottleController::LandingType::None;
    // The match is already decided on the after-landing counts, so nothing can count any more.
    bool isFinishBattle = false;
};

// The rule book's numbers the judgement reads.
struct LandingRules {
    float successLandingAngle = 0.0f;         // upright within this many degrees stands
    float successReversLandingAngle = 0.0f;   // on the cap within this many degrees stands
    float successWarningAngle = 0.0f;         // upright within this many degrees wobbles
    float successReversWarningAngle = 0.0f;   // on the cap within this many degrees wobbles
    float landingWarningSuccessRate = 0.0f;   // a free wobble stands when its draw is at most this
};

struct LandingVerdict {
    BottleController::LandingType landingType;  // what the contact starts: a standing, a wobble or a drop
    BottleController::LandingType outcome;      // how it ends: Landing, ReversLanding or Drop
    int count;                                  // what it adds to the thrower's after-landing count

    friend bool operator==(const LandingVerdict&, const LandingVerdict&) = default;
};

// The game's scoring rule: what the first ground contact of a flight becomes, and what it counts.
// An imposed landing type wins over the angle; a decided match lets nothing stand. A wobble's
// end is decided here too, so that it is counted at the contact: by the imposed result or, with
// none, by `drawWobble`, a uniform draw from [0, 1] that is called for such a free wobble only.
[[nodiscard]] LandingVerdict JudgeLanding(const LandingContact& contact, const LandingRules& rules,
                                          const std::function<float()>& drawWobble);

}  // namespace game
