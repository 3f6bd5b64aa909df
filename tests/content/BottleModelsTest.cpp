#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/BottleModels.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "content/TableModel.h"
#include "engine/core/Engine.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Bottle.h"
#include "game/battle/BottleWater.h"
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
    // A top and four legs are drawn, as children without shapes of their own, so that the one
    // box stays what the bottles land on.
    ASSERT_EQ(table.transform().childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& part = table.transform().GetChild(i)->gameObject();
        SCOPED_TRACE(part.name());
        auto* renderer = part.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->mesh());
        EXPECT_EQ(part.GetComponent<engine::Collider>(), nullptr);
        const engine::Mesh::Bounds bounds = renderer->mesh().bounds();
        const float topY = part.transform().localPosition().y + bounds.max.y;
        EXPECT_NEAR(topY, i == 0 ? content::kTableTopHeight : content::kTableTopHeight - 0.05f, 1e-5f)
            << "the top is flush with the collider; the legs hold it up";
    }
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
        auto* collider = object.GetComponent<engine::ConvexHullCollider>();
        auto* body = object.GetComponent<engine::Rigidbody>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->mass(), content::kBottleMass);
        EXPECT_GT(body->rollingFriction(), 0.0f) << "a rolling bottle slows down";

        // The hull spans the bottle from base to cap around an origin low inside it: the centre
        // of mass, below the middle where the water holds it.
        float low = 0.0f;
        float high = 0.0f;
        float widest = 0.0f;
        for (const engine::Vector3& p : collider->points()) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
            widest = std::max(widest, std::hypot(p.x, p.z));
        }
        EXPECT_NEAR(high - low, sizes[i].height, 1e-5f);
        EXPECT_NEAR(widest, sizes[i].radius, 1e-5f);
        EXPECT_GT(-low, 0.2f * sizes[i].height);
        EXPECT_LT(-low, 0.5f * sizes[i].height) << "the centre of mass lies low";

        engine::Transform& model = object.transform();
        ASSERT_EQ(model.childCount(), 4);
        EXPECT_EQ(model.GetChild(0)->gameObject().name(), "Top");
        EXPECT_NEAR(model.GetChild(0)->localPosition().y, high, 1e-6f) << "at the cap end";
        EXPECT_EQ(model.GetChild(1)->gameObject().name(), "Grip");
        EXPECT_EQ(model.GetChild(1)->localPosition().y, 0.0f) << "level with the origin";

        // Drawn after the markers: the water, filled by its component inside the body from the
        // bottom, then the clear body, and the cap at the Top end.
        const auto drawn = [](engine::Transform& part) -> const engine::MeshRenderer& {
            EXPECT_EQ(part.gameObject().GetComponent<engine::Collider>(), nullptr)
                << part.gameObject().name();
            const auto* renderer = part.gameObject().GetComponent<engine::MeshRenderer>();
            if (renderer == nullptr) throw std::runtime_error(part.gameObject().name() + " is not drawn");
            return *renderer;
        };
        engine::Transform& waterPart = *model.GetChild(2);
        engine::Transform& bodyPart = *model.GetChild(3);
        const engine::MeshRenderer& water = drawn(waterPart);
        const engine::MeshRenderer& shell = drawn(bodyPart);
        ASSERT_EQ(model.GetChild(0)->childCount(), 1);
        engine::Transform& capPart = *model.GetChild(0)->GetChild(0);
        const engine::MeshRenderer& cap = drawn(capPart);
        const engine::Vector3 bodySize = shell.mesh().bounds().size();
        const auto* fill = waterPart.gameObject().GetComponent<game::BottleWater>();
        ASSERT_NE(fill, nullptr);
        EXPECT_NEAR(fill->m_BodyLength, bodySize.y, 1e-5f);
        EXPECT_NEAR(fill->m_BodyBottom, low, 1e-5f);
        EXPECT_LT(water.mesh().bounds().size().x, bodySize.x) << "inside the body";
        EXPECT_NEAR(bodyPart.localPosition().y - bodySize.y * 0.5f, low, 1e-5f);
        EXPECT_NEAR(capPart.localPosition().y + cap.mesh().bounds().size().y * 0.5f, 0.0f, 1e-5f)
            << "the cap ends at the Top marker";
        EXPECT_NEAR(bodySize.y + cap.mesh().bounds().size().y, sizes[i].height, 1e-5f);
        EXPECT_LT(shell.material().color.a, 1.0f) << "the water shows through the body";
        EXPECT_FLOAT_EQ(water.material().color.a, 1.0f);

        // Made standing on its base on the table top, and still there once the physics has run.
        EXPECT_NEAR(model.position().y + low, content::kTableTopHeight, 1e-6f);
        world.Step(60);
        EXPECT_NEAR(model.position().y + low, content::kTableTopHeight, 2e-3f) << "resting on the table";
        EXPECT_NEAR(model.up().y, 1.0f, 1e-4f) << "upright";
    }
}

}  // namespace
