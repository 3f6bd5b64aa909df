/*
 * Checks that a light shines along its transform's forward axis with unit length, and that the
 * main light is the first in creation order that is both enabled and on an active object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "support/TestWorld.h"

namespace {

using engine::Light;
using engine::Vector3;
using testing_support::TestWorld;

TEST(LightTest, ShinesAlongItsForwardAxis) {
    TestWorld world;
    Light& sun = world.runtime().CreateGameObject("sun").AddComponent<Light>();
    EXPECT_EQ(sun.direction(), Vector3(0.0f, 0.0f, 1.0f));
    sun.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // pitched down
    EXPECT_NEAR(sun.direction().y, -1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(sun.direction()), 1.0f, 1e-5f);
    sun.transform().SetLocalScale({3.0f, 0.5f, 2.0f});  // scale does not matter
    EXPECT_NEAR(glm::length(sun.direction()), 1.0f, 1e-5f);

    // A negative intensity is raised to zero, not stored.
    sun.SetIntensity(-2.0f);
    EXPECT_EQ(sun.intensity(), 0.0f);
}

TEST(LightTest, MainIsTheFirstActiveEnabledLight) {
    TestWorld world;
    EXPECT_EQ(Light::main(), nullptr);
    Light& first = world.runtime().CreateGameObject("first").AddComponent<Light>();
    Light& second = world.runtime().CreateGameObject("second").AddComponent<Light>();
    EXPECT_EQ(Light::main(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Light::main(), &second);
    // Coming back, the first light takes its old place ahead of the second, so reactivation does
    // not put it at the end.
    first.gameObject().SetActive(true);
    EXPECT_EQ(Light::main(), &first);
    second.SetEnabled(false);
    first.SetEnabled(false);
    EXPECT_EQ(Light::main(), nullptr);
}

}  // namespace
