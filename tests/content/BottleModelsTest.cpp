#include <gtest/gtest.h>

#include <string>

#include "content/BottleModels.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "content/TableModel.h"
#include "engine/core/Engine.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Bottle.h"
#include "support/TestWorld.h"

namespace {

// Every bottle type of the shipped rule book names its model, which, put on the table top as a
// bottle controller would, stands there at rest, with its markers where the controller expects.
TEST(BottleModelsTest, EachBottleTypesModelStandsOnTheTableWithItsMarkers) {
    testing_support::TestWorld world;
    content::RegisterContent();
    const content::ParameterAssets assets(content::ParameterAssets::DefaultDirectory());
    const struct {
        float height;
        float radius;
    } sizes[] = {{content::kSmallBottleHeight, content::kSmallBottleRadius},
                 {content::kLargeBottleHeight, content::kLargeBottleRadius}};
    const auto& bottles = assets.gameLevelDesignParam().BottleParams();
    ASSERT_EQ(bottles.size(), 2u);

    engine::GameObject& table = content::BuildTable();
    EXPECT_TRUE(table.CompareTag(game::Bottle::kGroundTag));
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        const auto& param = bottles[i];
        SCOPED_TRACE(param.BottleName());
        ASSERT_TRUE(param.Model());
        EXPECT_EQ(param.Model().name(), param.BottleName());

        engine::GameObject& home = world.runtime().CreateGameObject("Home");
        home.transform().SetPosition({-0.4f + 0.8f * float(i), content::kTableTopHeight, 0.0f});
        engine::GameObject& root = engine::Instantiate(param.Model(), &home.transform());
        auto* bottle = root.GetComponentInChildren<game::Bottle>();
        ASSERT_NE(bottle, nullptr);
        engine::GameObject& object = bottle->gameObject();
        auto* collider = object.GetComponent<engine::CylinderCollider>();
        auto* body = object.GetComponent<engine::Rigidbody>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(collider->height(), sizes[i].height);
        EXPECT_FLOAT_EQ(collider->radius(), sizes[i].radius);
        EXPECT_FLOAT_EQ(body->mass(), content::kBottleMass);

        engine::Transform& model = object.transform();
        ASSERT_EQ(model.childCount(), 2);
        EXPECT_EQ(model.GetChild(0)->gameObject().name(), "Top");
        EXPECT_EQ(model.GetChild(0)->localPosition(), engine::Vector3(0.0f, sizes[i].height * 0.5f, 0.0f))
            << "at the cap end";
        EXPECT_EQ(model.GetChild(1)->gameObject().name(), "Grip");
        EXPECT_EQ(model.GetChild(1)->localPosition().y, 0.0f) << "level with the origin";

        const engine::Vector3 placed = model.position();
        EXPECT_NEAR(placed.y, content::kTableTopHeight + sizes[i].height * 0.5f, 1e-6f);
        world.Step(60);
        EXPECT_NEAR(model.position().y, placed.y, 1e-3f) << "resting on the table";
        EXPECT_NEAR(model.up().y, 1.0f, 1e-4f) << "upright";
    }
}

}  // namespace
