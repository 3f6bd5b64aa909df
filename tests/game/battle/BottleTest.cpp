/*
 * Checks that a bottle reports a contact only when the surface it hits carries the exact tag
 * "Ground". Each case builds a fresh physics world, drops one bottle onto a tagged box and
 * collects the names of the objects reported, which the test then counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Bottle.h"
#include "support/TestWorld.h"

namespace {

// A bottle dropped from 0.3 m onto a box with the given tag.
struct Drop {
    explicit Drop(const char* tag) {
        engine::Runtime& runtime = world.runtime();
        engine::GameObject& floor = runtime.CreateGameObject("Floor");
        floor.SetTag(tag);
        // Half the box's height of 1 below zero, so its top face lies at y = 0.
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.0f, 2.0f});

        engine::GameObject& body = runtime.CreateGameObject("Bottle");
        // The centre: 0.3 of fall plus 0.06, half the bottle's height.
        body.transform().SetPosition({0.0f, 0.36f, 0.0f});
        body.AddComponent<engine::CylinderCollider>().SetHeight(0.12f);
        body.AddComponent<engine::Rigidbody>();
        bottle = &body.AddComponent<game::Bottle>();
        // The handler captures this, so a Drop must stay where it was built.
        bottle->OnGroundContactAction.Add(
            engine::Delegate<const engine::Collision&>::From([this](const engine::Collision& c) {
                contacts.push_back(c.gameObject ? c.gameObject->name() : "");
            }));
    }

    testing_support::TestWorld world;
    game::Bottle* bottle = nullptr;
    std::vector<std::string> contacts;
};

TEST(BottleTest, ReportsContactsWithTheGroundOnly) {
    const struct {
        const char* tag;
        std::size_t reports;
    } cases[] = {{"Ground", 1}, {"Untagged", 0}, {"ground", 0}};
    for (const auto& c : cases) {
        Drop drop(c.tag);
        drop.world.Step(60);  // landed and at rest: one contact, however long it lasts
        EXPECT_EQ(drop.contacts.size(), c.reports) << c.tag;
        if (!drop.contacts.empty()) {
            EXPECT_EQ(drop.contacts[0], "Floor");
        }
        // At rest the centre is near 0.06, so zero reports cannot come from a bottle still
        // falling.
        EXPECT_LT(drop.bottle->transform().position().y, 0.1f) << c.tag << ": the bottle did land";
    }
}

}  // namespace
