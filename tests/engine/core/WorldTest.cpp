/*
 * Checks which settings belong to a world and which to a thread. Random state and screen size set
 * before a Runtime exists pass into the first one created and end with it, while the target frame
 * rate goes back to the thread's value. Expected random numbers come from the two helpers, which
 * draw from a fresh thread or from a known seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace {

// The first number of a generator nobody has seeded, read on a thread of its own.
std::uint32_t FirstUnseededNumber() {
    std::uint32_t first = 0;
    // The new thread has had no InitState call, so seeds used by the tests cannot reach it.
    // Joining before the return keeps the captured reference valid.
    std::thread([&first] { first = engine::Random::NextUInt(); }).join();
    return first;
}

std::uint32_t FirstNumberOf(std::uint64_t seed) {
    engine::Random::InitState(seed);
    return engine::Random::NextUInt();
}

TEST(WorldTest, ARuntimeTakesOverWhatWasSetUpBeforeItAndWhatItChangesEndsWithIt) {
    const std::uint32_t seeded = FirstNumberOf(99);
    ASSERT_NE(seeded, FirstUnseededNumber());

    // Seeded again because FirstNumberOf has already drawn the first number of this seed.
    engine::Random::InitState(99);
    engine::Screen::SetResolution(800, 600);
    engine::Application::SetTargetFrameRate(30);
    {
        engine::Runtime runtime;
        EXPECT_EQ(&engine::World::Current(), &runtime.world());
        EXPECT_EQ(engine::Random::NextUInt(), seeded);
        EXPECT_EQ(engine::Screen::width(), 800);
        EXPECT_EQ(engine::Application::targetFrameRate(), 30);

        engine::Screen::SetResolution(100, 200);
        engine::Application::SetTargetFrameRate(45);
    }
    {
        engine::Runtime next;
        EXPECT_EQ(engine::Random::NextUInt(), FirstUnseededNumber()) << "a new world's generator";
        EXPECT_EQ(engine::Screen::width(), engine::Screen::kDefaultWidth) << "a new world's screen";
        EXPECT_EQ(engine::Application::targetFrameRate(), 30) << "the thread's setting, not the last world's";
    }
    // The rate outlives both runtimes, so 30 would otherwise stay set for later tests on this
    // thread.
    engine::Application::SetTargetFrameRate(-1);
}

TEST(WorldTest, EachThreadHasItsOwnRuntimeAndWorld) {
    engine::Runtime runtime;
    const std::uint32_t seeded = FirstNumberOf(1);
    engine::Random::InitState(1);
    bool otherHadNone = false;
    bool otherStarted = false;
    std::thread([&] {
        otherHadNone = !engine::Runtime::HasCurrent();
        engine::Runtime own;  // a second Runtime on this thread would be refused
        otherStarted = &engine::Runtime::Current() == &own && &engine::World::Current() == &own.world();
        // With a generator shared between threads, this would change the number drawn below.
        engine::Random::InitState(2);
    }).join();
    EXPECT_TRUE(otherHadNone);
    EXPECT_TRUE(otherStarted);
    EXPECT_EQ(&engine::Runtime::Current(), &runtime);
    EXPECT_EQ(engine::Random::NextUInt(), seeded) << "the other thread's seed stayed in its world";
    EXPECT_THROW(engine::Runtime second, std::logic_error);
}

}  // namespace
