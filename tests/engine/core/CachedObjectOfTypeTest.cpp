/*
 * Holds the cached search against the runtime's full search while objects appear, switch on and
 * off and are destroyed. The steps run in order on one world and one cache, so each starts from
 * the state the last one left. A second test carries a cache over from one runtime to the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/CachedObjectOfType.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using testing_support::TestWorld;

class Probe final : public engine::Behaviour {};

// After every step the cache must give what the full search gives at that moment.
TEST(CachedObjectOfTypeTest, AnswersAsTheFullSearchWhileObjectsComeGoAndSwitchOnAndOff) {
    TestWorld world;
    engine::Runtime& runtime = world.runtime();
    engine::CachedObjectOfType<Probe> cache;
    GameObject& holder = runtime.CreateGameObject("holder");
    Probe* first = nullptr;
    Probe* second = nullptr;
    const struct {
        const char* step;
        std::function<void()> act;
        // Points at the local pointer, because first and second are still null when the table is
        // built; it is read only after act has run.
        Probe** expected;  // null: none found
    } steps[] = {
        {"nothing yet", [] {}, nullptr},
        {"created after a miss", [&] { first = &runtime.CreateGameObject("first").AddComponent<Probe>(); },
         &first},
        {"a later one",
         [&] { second = &runtime.CreateGameObject("second", &holder.transform()).AddComponent<Probe>(); },
         &first},
        {"first switched off", [&] { first->gameObject().SetActive(false); }, &second},
        {"second's parent off too", [&] { holder.SetActive(false); }, nullptr},
        {"first back on", [&] { first->gameObject().SetActive(true); }, &first},
        {"first destroyed", [&] { engine::Destroy(first->gameObject()); }, nullptr},
        {"second's parent on", [&] { holder.SetActive(true); }, &second},
        {"first freed", [&] { world.Step(); }, &second},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        Probe* found = cache.Find();
        EXPECT_EQ(found, runtime.FindObjectOfType<Probe>());
        // The fixed expectation catches a mistake that both searches share, which the comparison
        // above would let through.
        EXPECT_EQ(found, s.expected != nullptr ? *s.expected : nullptr);
    }
}

TEST(CachedObjectOfTypeTest, ANewRuntimeIsSearchedAfresh) {
    // Declared outside the block so that it outlives the first world and meets the second with an
    // answer already given.
    engine::CachedObjectOfType<Probe> cache;
    {
        TestWorld world;
        Probe& old = world.runtime().CreateGameObject("old").AddComponent<Probe>();
        EXPECT_EQ(cache.Find(), &old);
    }
    TestWorld world;
    Probe& fresh = world.runtime().CreateGameObject("fresh").AddComponent<Probe>();
    EXPECT_EQ(cache.Find(), &fresh);
}

}  // namespace
