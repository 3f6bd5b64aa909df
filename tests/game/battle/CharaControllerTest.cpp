#include <gtest/gtest.h>

#include "BottleScene.h"

namespace {

using battle_test::BottleScene;
using battle_test::LandingType;

// Lands one imposed outcome and waits for the bottle to be idle again.
void Land(BottleScene& scene, LandingType imposed) {
    scene.record().ResetBattleParam();  // so that no landing decides the match
    scene.Throw(100.0f, false, false, imposed);
    ASSERT_TRUE(scene.StepUntilContact());
    ASSERT_TRUE(scene.StepUntilIdle(120));
}

TEST(CharaControllerTest, HearsItsBottlesLandingsOnlyWhileEnabled) {
    for (const bool isPlayer : {true, false}) {
        BottleScene scene({.isPlayer = isPlayer});
        EXPECT_EQ(scene.chara->IsPlayer(), isPlayer);
        EXPECT_EQ(scene.chara->LastLandingType(), LandingType::None);

        Land(scene, LandingType::ReversLanding);
        EXPECT_EQ(scene.chara->LastLandingType(), LandingType::ReversLanding);

        scene.chara->SetEnabled(false);
        Land(scene, LandingType::Drop);
        EXPECT_EQ(scene.chara->LastLandingType(), LandingType::ReversLanding)
            << "not listening while disabled";
        EXPECT_TRUE(scene.bottle->OnLandingAction.empty());

        scene.chara->SetEnabled(true);
        scene.chara->SetEnabled(false);
        scene.chara->SetEnabled(true);
        EXPECT_EQ(scene.bottle->OnLandingAction.size(), 1u) << "subscribed once, however often enabled";
        Land(scene, LandingType::Landing);
        EXPECT_EQ(scene.chara->LastLandingType(), LandingType::Landing);
    }
}

}  // namespace
