#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "BottleScene.h"
#include "engine/core/Random.h"

namespace {

using battle_test::BottleScene;
using battle_test::LandingType;

// Throw after throw with every imposed outcome and both bottles, in the main game's room: each bottle
// that ends standing has its base (or its cap) on the table top within 2 mm, exactly upright or upside
// down; every other one, once the physics has let it come to rest, lies on the table (its centre
// above the top) or on the floor inside the walls, never in the table, under the floor or outside.
// FLIPDUEL_SOAK_THROWS=N throws N times per bottle instead of 500.
TEST(BottleRestSoakTest, StandingBottlesRestOnTheTableTopAfterEveryThrow) {
    const char* env = std::getenv("FLIPDUEL_SOAK_THROWS");
    const int throws = env != nullptr ? std::max(1, std::atoi(env)) : 500;
    const LandingType imposed[] = {LandingType::Landing, LandingType::ReversLanding, LandingType::Warning,
                                   LandingType::ReversWarning, LandingType::None};
    int onFloor = 0;
    for (const int type : {0, 1}) {
        BottleScene scene({.bottleTypeIdx = type, .withRoom = true});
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
            } else {
                // Ten seconds is long past any roll; a body still moving then ends where it is.
                scene.world.StepUntil([&] { return scene.body->IsSleeping(); }, 600);
                const engine::Vector3 p = bottle.position();
                const bool overTable = std::abs(p.x) < content::kTableSize.x * 0.5f &&
                                       std::abs(p.z) < content::kTableSize.z * 0.5f;
                if (overTable) {
                    EXPECT_GT(p.y, BottleScene::kTableTop) << "in the table after " << what << " at " << p.y;
                } else {
                    ++onFloor;
                    EXPECT_GT(p.y, 0.0f) << "under the floor after " << what;
                    EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), content::kRoomWallDistance)
                        << "outside the room after " << what;
                }
            }
        }
        // Both standing outcomes were seen many times, so the checks above did run.
        EXPECT_GT(standing[static_cast<int>(LandingType::Landing)], throws / 10);
        EXPECT_GT(standing[static_cast<int>(LandingType::ReversLanding)], throws / 10);
        EXPECT_GT(standing[static_cast<int>(LandingType::Drop)], throws / 10);
    }
    // Some bottles fell off the table, so the room's checks ran as well.
    EXPECT_GT(onFloor, 0);
}

}  // namespace
