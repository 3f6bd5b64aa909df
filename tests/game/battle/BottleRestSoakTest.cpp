#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "BottleScene.h"
#include "engine/core/Random.h"

namespace {

using battle_test::BottleScene;
using battle_test::LandingType;

// Throw after throw with every imposed outcome and both bottles: each bottle that ends standing has
// its base (or its cap) on the table top within 2 mm, exactly upright or upside down.
// FLIPDUEL_SOAK_THROWS=N throws N times per bottle instead of 500.
TEST(BottleRestSoakTest, StandingBottlesRestOnTheTableTopAfterEveryThrow) {
    const char* env = std::getenv("FLIPDUEL_SOAK_THROWS");
    const int throws = env != nullptr ? std::max(1, std::atoi(env)) : 500;
    const LandingType imposed[] = {LandingType::Landing, LandingType::ReversLanding, LandingType::Warning,
                                   LandingType::ReversWarning, LandingType::None};
    for (const int type : {0, 1}) {
        BottleScene scene({.bottleTypeIdx = type});
        const float height = type == 0 ? content::kSmallBottleHeight : content::kLargeBottleHeight;
        const float centre = content::BottleCentreOfMassHeight(height);
        int standing[6] = {};
        engine::Random::InitState(1234u + static_cast<unsigned>(type));
        for (int i = 0; i < throws; ++i) {
            const LandingType landing = imposed[i % 5];
            const float power = engine::Random::Range(scene.rules().ThrowMinPower(), 200.0f);
            const std::string what = "throw " + std::to_string(i) + " of bottle " + std::to_string(type);
            scene.record().ResetBattleParam();
            scene.Throw(power, landing == LandingType::None, false, landing);
            ASSERT_TRUE(scene.StepUntilContact()) << what;
            ASSERT_TRUE(scene.StepUntilIdle()) << what;
            ++standing[static_cast<int>(scene.bottle->PrevLandingType())];
            const engine::Transform& bottle = scene.bottleTransform();
            const LandingType outcome = scene.bottle->PrevLandingType();
            if (outcome == LandingType::Landing) {
                EXPECT_NEAR(bottle.up().y, 1.0f, 1e-3f) << what;
                EXPECT_NEAR(bottle.position().y - centre, BottleScene::kTableTop, 2e-3f) << "base " << what;
            } else if (outcome == LandingType::ReversLanding) {
                EXPECT_NEAR(bottle.up().y, -1.0f, 1e-3f) << what;
                EXPECT_NEAR(bottle.position().y - (height - centre), BottleScene::kTableTop, 2e-3f)
                    << "cap " << what;
            }
        }
        // Both standing outcomes were seen many times, so the checks above did run.
        EXPECT_GT(standing[static_cast<int>(LandingType::Landing)], throws / 10);
        EXPECT_GT(standing[static_cast<int>(LandingType::ReversLanding)], throws / 10);
    }
}

}  // namespace
