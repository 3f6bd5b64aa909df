#include <gtest/gtest.h>

#include <string>

#include "BottleScene.h"
#include "game/battle/BottleWater.h"

namespace {

using battle_test::BottleScene;

// The drawn column is the side's water rate of the body's length, standing on the base while the
// bottle is upright and on the cap end of the body while it is held cap down.
TEST(BottleWaterTest, DrawsTheSidesRateAtTheLowerEndOfTheBody) {
    for (const bool isPlayer : {true, false}) {
        BottleScene scene({.isPlayer = isPlayer});
        engine::Transform& bottle = scene.bottleTransform();
        engine::Transform& water = *bottle.GetChild(2);
        auto* fill = water.gameObject().GetComponent<game::BottleWater>();
        ASSERT_NE(fill, nullptr);
        for (const float rate : {0.1f, 0.37f, 0.9f}) {
            const std::string what = (isPlayer ? "player " : "opponent ") + std::to_string(rate);
            // The other side's bottle holds something else, which must not show here.
            scene.record().SetPlayerWaterRate(isPlayer ? rate : 0.6f);
            scene.record().SetEnemyWaterRate(isPlayer ? 0.6f : rate);
            bottle.SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
            fill->Refresh();
            const float length = water.localScale().y;
            EXPECT_NEAR(length / fill->m_BodyLength, rate, 0.02f * rate) << what;
            EXPECT_NEAR(fill->DrawnRate(), rate, 1e-6f) << what;
            EXPECT_NEAR(water.localPosition().y - length * 0.5f, fill->m_BodyBottom, 1e-5f)
                << "on the base " << what;

            bottle.SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
            fill->Refresh();
            EXPECT_NEAR(water.localPosition().y + length * 0.5f, fill->m_BodyBottom + fill->m_BodyLength,
                        1e-5f)
                << "by the cap " << what;
            EXPECT_LT(water.position().y, bottle.position().y + 1e-5f) << "below the middle " << what;
        }
    }
}

}  // namespace
