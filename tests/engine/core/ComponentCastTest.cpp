#include <gtest/gtest.h>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

namespace {

using engine::Behaviour;
using engine::Component;
using engine::ComponentCast;
using engine::Transform;

// An interface outside the component tree, laid out before or after the component part, so that
// a cast to it moves the pointer backwards or forwards.
class Tagged {
public:
    virtual ~Tagged() = default;
    int tag = 7;
};
class Plain final : public Behaviour {};
class TaggedFirst final : public Tagged, public Behaviour {};
class TaggedSecond final : public Behaviour, public Tagged {};

// Compares with dynamic_cast for every pair, twice per type (the second answer comes from the
// cache) and on two objects of each type (an address remembered instead of an offset would show).
template <class Target>
void ExpectSameAsDynamicCast(Component& component) {
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ComponentCast<Target>(&component), dynamic_cast<Target*>(&component));
        const Component& constant = component;
        EXPECT_EQ(ComponentCast<const Target>(&constant), dynamic_cast<const Target*>(&constant));
    }
}

TEST(ComponentCastTest, GivesWhatDynamicCastGivesForEveryKindOfComponent) {
    testing_support::TestWorld world;
    for (int copy = 0; copy < 2; ++copy) {
        engine::GameObject& object = world.runtime().CreateGameObject("object");
        Component* components[] = {&object.AddComponent<Plain>(), &object.AddComponent<TaggedFirst>(),
                                   &object.AddComponent<TaggedSecond>(), &object.transform()};
        for (Component* c : components) {
            ExpectSameAsDynamicCast<Tagged>(*c);
            ExpectSameAsDynamicCast<Behaviour>(*c);
            ExpectSameAsDynamicCast<Plain>(*c);
            ExpectSameAsDynamicCast<TaggedSecond>(*c);
            ExpectSameAsDynamicCast<Transform>(*c);
        }
        EXPECT_EQ(ComponentCast<Tagged>(components[1])->tag, 7);
        EXPECT_EQ(ComponentCast<Tagged>(components[2])->tag, 7);
    }
    EXPECT_EQ(ComponentCast<Plain>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(ComponentCast<const Tagged>(static_cast<const Transform*>(nullptr)), nullptr);
}

}  // namespace
