/*
 * Runs particle systems in a small test world with a fixed frame time and checks emission,
 * movement, ageing, stopping and stop notifications. Make builds a plain emitter and lets the test
 * change it before it wakes, Listen adds a component that counts notifications, and Step advances
 * the world. Expected counts follow from whole frames: a particle is born in one frame and first
 * ages in the next. Destroyed systems are given a frame of zero length before the next case
 * starts, so cases sharing a world do not mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSubsystem.h"
#include "engine/fx/ParticleSystem.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleSystem;
using testing_support::TestWorld;
using Shape = ParticleSystem::ShapeType;
using StopAction = ParticleSystem::StopAction;

// A binary fraction, so emission times and lifetimes add up without rounding.
constexpr float kStep = 0.125f;

// Counts stop notifications and runs an optional reaction to them.
class StopListener : public engine::Behaviour {
public:
    int stops = 0;
    // May stay empty, in which case the stop is counted and nothing else happens.
    std::function<void()> onStop;
    void OnParticleSystemStopped() override {
        ++stops;
        if (onStop) onStop();
    }
};

class ParticleSystemTest : public ::testing::Test {
protected:
    // A one-second, non-looping point emitter of still, one-second particles and no emission;
    // each test authors what it is about before the system wakes.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& author,
                         engine::Transform* parent = nullptr, const std::string& name = "fx") {
        engine::GameObject& object = world.runtime().CreateGameObject(name, parent);
        // The component does not wake while this scope is open. It closes on return, so
        // playOnAwake and the other settings are read with the test's values.
        engine::Runtime::ConstructionScope scope(world.runtime());
        auto& ps = object.AddComponent<ParticleSystem>();
        ps.main.duration = 1.0f;
        ps.main.loop = false;
        ps.main.startLifetime = 1.0f;
        ps.main.startSpeed = 0.0f;
        ps.emission.rateOverTime = 0.0f;
        ps.shape.shapeType = Shape::Point;
        // Runs after the defaults above, so whatever a test sets here wins.
        author(ps);
        return ps;
    }
    StopListener& Listen(ParticleSystem& ps) { return ps.gameObject().AddComponent<StopListener>(); }
    void Step(int frames = 1) { world.Step(frames, kStep); }

    TestWorld world;
};

TEST_F(ParticleSystemTest, PlaysOnActivationAndRestartsFromZeroOnEveryReactivation) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.startLifetime = 10.0f;
        p.emission.rateOverTime = 8.0f;
    });
    EXPECT_TRUE(ps.isPlaying());
    // Four frames of 0.125 make 0.5 seconds, and at 8 per second that is 4 particles. The long
    // lifetime keeps them all alive.
    Step(4);
    EXPECT_EQ(ps.particleCount(), 4);
    EXPECT_FLOAT_EQ(ps.time(), 0.5f);

    // Deactivation ends the play and drops the particles at once, with no step in between.
    ps.gameObject().SetActive(false);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    Step(3);  // nothing runs while inactive

    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.time(), 0.0f);
    // One particle and one step of time show that neither the old clock nor a leftover fraction of
    // emission survived the restart.
    Step();
    EXPECT_EQ(ps.particleCount(), 1);
    EXPECT_FLOAT_EQ(ps.time(), kStep);
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeWaitsForPlay) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.emission.rateOverTime = 8.0f;
    });
    Step(2);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    // Emission counts from Play, not from activation: two frames at one particle each give 2,
    // where the two idle frames before would have made it 4.
    Step(2);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 2);

    ps.gameObject().SetActive(false);
    ps.Play();  // an inactive system cannot play
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, EmitsRateAndBurstsAsAuthored) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        float duration;
        bool loop;
        int maxParticles;
        int frames;
        float frameTime;
        int expected;
    };
    // A frame covers the time from its start up to, but not including, its end. Frames 1 to 3
    // start at 0, 0.125 and 0.25, so a burst at 0.25 is still waiting after two frames and fires
    // in the third. At rate 4 a frame adds half a particle, so three frames give 1.5 and one
    // particle is out. In the 60 fps case, 180 frames make three one-second cycles with one burst
    // each.
    const Case cases[] = {
        {"rate over time", 8.0f, {}, 1.0f, false, 1000, 4, kStep, 4},
        {"fractional rate carries over", 4.0f, {}, 1.0f, false, 1000, 3, kStep, 1},
        {"burst at 0 fires in the first frame", 0.0f, {{0.0f, 5}}, 1.0f, false, 1000, 1, kStep, 5},
        {"bursts wait for their time", 0.0f, {{0.0f, 5}, {0.25f, 3}}, 1.0f, false, 1000, 2, kStep, 5},
        {"later burst fires once reached", 0.0f, {{0.0f, 5}, {0.25f, 3}}, 1.0f, false, 1000, 3, kStep, 8},
        {"burst past the duration never fires", 0.0f, {{1.5f, 4}}, 1.0f, false, 1000, 16, kStep, 0},
        {"emission ends with the duration", 8.0f, {}, 0.5f, false, 1000, 8, kStep, 4},
        {"looping refires bursts each cycle", 0.0f, {{0.0f, 2}}, 0.5f, true, 1000, 8, kStep, 4},
        {"a burst fires once per cycle at 60 fps", 0.0f, {{0.5f, 1}}, 1.0f, true, 1000, 180, 1.0f / 60.0f, 3},
        {"rate and bursts share the cap", 8.0f, {{0.0f, 10}}, 1.0f, false, 3, 4, kStep, 3},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = Make([&](ParticleSystem& p) {
            // Longer than the longest case, which runs for 3 seconds, so no particle dies and the
            // count equals the number emitted.
            p.main.startLifetime = 100.0f;
            p.main.duration = c.duration;
            p.main.loop = c.loop;
            p.main.maxParticles = c.maxParticles;
            p.emission.rateOverTime = c.rate;
            p.emission.bursts = c.bursts;
        });
        world.Step(c.frames, c.frameTime);
        EXPECT_EQ(ps.particleCount(), c.expected) << c.what;
        engine::Destroy(ps.gameObject());
        // A frame of zero length lets the destruction take effect without moving time on for the
        // next case.
        world.Step(1, 0.0f);
    }
}

TEST_F(ParticleSystemTest, ParticlesAgeMoveAndDieAfterTheirLifetime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.startLifetime = 0.5f;
        p.main.startSpeed = 2.0f;
        p.emission.bursts = {{0.0f, 3}};
    });
    // The burst is born in frame 1 and advanced once, in frame 2. That leaves 0.375 seconds of
    // life and a distance of 2 * 0.125 = 0.25.
    Step(2);
    ASSERT_EQ(ps.particleCount(), 3);
    for (const auto& particle : ps.particles()) {
        EXPECT_FLOAT_EQ(particle.remainingLifetime, 0.5f - kStep);
        EXPECT_FLOAT_EQ(particle.position.z, 2.0f * kStep);  // a point shoots along +Z
    }
    // Three advances have now used 0.375 of the 0.5 seconds, so all three particles are still
    // there.
    Step(2);
    EXPECT_EQ(ps.particleCount(), 3);
    Step();  // the fourth advance after birth uses up the half second
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownInWorldSpaceWhateverTheRotation) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.startLifetime = 10.0f;
        p.main.gravityModifier = 1.0f;
        p.emission.bursts = {{0.0f, 1}};
    });
    ps.transform().SetEulerAngles({0.0f, 0.0f, 90.0f});  // local space, turned on its side
    Step(5);
    ASSERT_EQ(ps.particleCount(), 1);
    // Read through WorldPosition because the stored position is in the emitter's turned space.
    // Gravity applied along the local axis would show up as movement in world X.
    const engine::Vector3 fallen = ps.WorldPosition(ps.particles()[0]);
    EXPECT_LT(fallen.y, -0.5f);
    EXPECT_NEAR(fallen.x, 0.0f, 1e-4f);
    EXPECT_NEAR(fallen.z, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    for (const auto space :
         {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        ParticleSystem& ps = Make([&](ParticleSystem& p) {
            p.main.startLifetime = 10.0f;
            p.main.simulationSpace = space;
            p.emission.bursts = {{0.0f, 1}};
        });
        // Placed before the first step, since the burst fires during that step and must be born at
        // x = 1.
        ps.transform().SetPosition({1.0f, 2.0f, 3.0f});
        Step();
        ps.transform().SetPosition({6.0f, 2.0f, 3.0f});
        Step();
        ASSERT_EQ(ps.particleCount(), 1);
        const bool inWorld = space == ParticleSystem::SimulationSpace::World;
        // The emitter has moved from x = 1 to x = 6 since the birth. A world-space particle keeps
        // 1, a local one is carried along to 6.
        EXPECT_FLOAT_EQ(ps.WorldPosition(ps.particles()[0]).x, inWorld ? 1.0f : 6.0f);
        engine::Destroy(ps.gameObject());
        world.Step(1, 0.0f);
    }
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverTheLifetime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.startSize = 2.0f;
        p.main.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
        p.emission.bursts = {{0.0f, 1}};
        p.sizeOverLifetime.enabled = true;
        // The curve multiplies the start size: 2 at birth, and 2 * 0.5 = 1 at half of the life.
        p.sizeOverLifetime.size = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        p.colorOverLifetime.enabled = true;
        p.colorOverLifetime.color = engine::Gradient::Between({1, 1, 1, 1}, {0, 1, 1, 0});
    });
    // The birth frame does not age the particle, so the curves are read at 0 here.
    Step();
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_FLOAT_EQ(ps.particles()[0].size, 2.0f);
    Step(4);  // half of the one-second life
    // The gradient at 0.5 is (0.5, 1, 1, 0.5). Multiplied channel by channel with the start colour
    // (1, 0.5, 0, 1) it gives (0.5, 0.5, 0, 0.5).
    const auto& p = ps.particles()[0];
    EXPECT_FLOAT_EQ(p.size, 1.0f);
    EXPECT_FLOAT_EQ(p.color.r, 0.5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.color.b, 0.0f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
}

TEST_F(ParticleSystemTest, StopsByItselfAndNotifiesEveryComponentOncePerPlay) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.duration = 0.5f;
        p.emission.bursts = {{0.0f, 2}};
        p.stopAction = StopAction::Callback;
    });
    StopListener& first = Listen(ps);
    StopListener& second = Listen(ps);

    // Born in frame 1 with one second to live, the burst dies in frame 9.
    Step(8);
    // Emission ended at 0.5 seconds, but a system counts as playing for as long as it has live
    // particles.
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(first.stops, 0);
    Step();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(first.stops, 1);
    EXPECT_EQ(second.stops, 1);
    // A finished system stays quiet: further frames must not repeat the notification.
    Step(20);
    EXPECT_EQ(first.stops, 1);

    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
    // Reactivation starts a new play, which takes the same nine frames and earns one more
    // notification for each listener.
    Step(9);
    EXPECT_EQ(first.stops, 2);
    EXPECT_EQ(second.stops, 2);
}

TEST_F(ParticleSystemTest, StopActionsDisableDestroyOrLeaveTheObject) {
    struct Case {
        StopAction action;
        bool activeAfter;
        bool aliveAfter;
    };
    const Case cases[] = {
        {StopAction::None, true, true},
        {StopAction::Disable, false, true},
        {StopAction::Destroy, false, false},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = Make([&](ParticleSystem& p) {
            // With no emission and a duration of one step, the play is over after a single frame.
            p.main.duration = kStep;
            p.stopAction = c.action;
        });
        // The reference turns false once the object is destroyed, so the checks below can tell
        // whether ps and listener may still be touched.
        const engine::Ref<engine::GameObject> object(ps.gameObject());
        const StopListener& listener = Listen(ps);
        Step();
        ASSERT_EQ(static_cast<bool>(object), c.aliveAfter) << static_cast<int>(c.action);
        if (object) {
            EXPECT_EQ(listener.stops, 0);  // only Callback tells the components
            EXPECT_EQ(object->activeSelf(), c.activeAfter) << static_cast<int>(c.action);
            EXPECT_FALSE(ps.isPlaying());
            // None and Disable leave the object in the world, so the test removes it here.
            engine::Destroy(*object);
        }
        world.Step(1, 0.0f);
    }
}

TEST_F(ParticleSystemTest, LoopingSystemNeverStopsByItself) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.duration = 0.25f;
        p.main.loop = true;
        // Shorter than one step, so a particle is used up at its first advance and the loop alone
        // has to keep the system playing.
        p.main.startLifetime = 0.1f;
        p.emission.rateOverTime = 8.0f;
        p.stopAction = StopAction::Callback;
    });
    const StopListener& listener = Listen(ps);
    // 400 frames are 50 seconds, or 200 cycles of 0.25 seconds.
    Step(400);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_EQ(listener.stops, 0);
}

TEST_F(ParticleSystemTest, StopLetsParticlesRunOutThenNotifies) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.loop = true;
        p.main.startLifetime = 0.5f;
        p.emission.rateOverTime = 8.0f;
        p.stopAction = StopAction::Callback;
    });
    const StopListener& listener = Listen(ps);
    Step(2);
    // Without an argument Stop ends emission and leaves the living particles, so the system goes
    // on playing until they are gone.
    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    // Half a second is four advances. The particle from frame 1 dies in frame 5, the one from
    // frame 2 in frame 6.
    Step(3);  // the younger particle, born in frame 2, still has one frame left
    EXPECT_EQ(ps.particleCount(), 1);
    EXPECT_EQ(listener.stops, 0);
    Step();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(listener.stops, 1);
    Step(10);
    EXPECT_EQ(listener.stops, 1);
}

TEST_F(ParticleSystemTest, StopAndClearEndsThePlayInThisFramesParticlePhase) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.loop = true;
        p.main.startLifetime = 10.0f;
        p.emission.rateOverTime = 8.0f;
        p.stopAction = StopAction::Callback;
    });
    const StopListener& listener = Listen(ps);
    Step(2);
    // The particles go at once. The end of the play and its notification are checked after the
    // next step, in which the system is processed.
    ps.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    Step();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(listener.stops, 1);
}

TEST_F(ParticleSystemTest, PlayAgainBeforeTheEndStartsANewPlayWithOneNotification) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.duration = 0.25f;
        p.emission.bursts = {{0.0f, 1}};
        p.stopAction = StopAction::Callback;
    });
    const StopListener& listener = Listen(ps);
    Step(4);  // emission is over, the particle still lives
    ASSERT_FALSE(ps.isEmitting());
    // Play resets the clock while the first play still has a living particle. That play never
    // reached its end, so it sends no notification of its own.
    ps.Play();
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_EQ(ps.time(), 0.0f);
    // The burst at time 0 fires again and joins the particle left from before.
    Step();
    EXPECT_EQ(ps.particleCount(), 2);  // the first play's particle is kept
    // Gives up after 100 frames, so a system that never ended would fail the test rather than hang
    // it.
    EXPECT_TRUE(world.StepUntil([&] { return !ps.isPlaying(); }, 100, kStep));
    Step(10);
    EXPECT_EQ(listener.stops, 1);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesSystems) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.startLifetime = 0.5f;
        p.main.startSpeed = 1.0f;
        p.emission.rateOverTime = 8.0f;
        p.stopAction = StopAction::Callback;
    });
    const StopListener& listener = Listen(ps);
    Step(2);
    const int count = ps.particleCount();
    const float time = ps.time();
    const float z = ps.particles()[0].position.z;

    engine::Time::SetTimeScale(0.0f);
    // These frames would last 12.5 seconds at normal scale, far beyond the half-second lifetime.
    // Exact comparison is right below because nothing may move at all.
    Step(100);
    EXPECT_EQ(ps.particleCount(), count);
    EXPECT_EQ(ps.time(), time);
    EXPECT_EQ(ps.particles()[0].position.z, z);
    EXPECT_TRUE(ps.isPlaying());

    // From here the play must run to its normal end and notify once, with nothing lost or doubled
    // by the pause.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(world.StepUntil([&] { return !ps.isPlaying(); }, 100, kStep));
    EXPECT_EQ(listener.stops, 1);
}

TEST_F(ParticleSystemTest, DestroyingAnObjectWithAPlayingSystemIsSafe) {
    ParticleSystem& doomed = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 8.0f;
        p.stopAction = StopAction::Callback;
    });
    ParticleSystem& survivor = Make([](ParticleSystem& p) { p.emission.rateOverTime = 8.0f; });
    Step(2);
    engine::Destroy(doomed.gameObject());
    // The survivor emits for one second and its last particle, born in frame 8, dies in frame 16.
    // The 22 frames in all are enough for it to finish.
    Step(20);
    EXPECT_EQ(survivor.particleCount(), 0);  // it finished normally
    EXPECT_FALSE(survivor.isPlaying());
    // The destroyed system has left the subsystem's list, while the finished one stays registered.
    EXPECT_EQ(world.runtime().GetSubsystem<engine::ParticleSubsystem>()->systems().size(), 1u);
}

TEST_F(ParticleSystemTest, HandlersMayDeactivateOrDestroyObjectsOfSystemsStoppingInTheSameFrame) {
    // Two systems stop in the same frame; the first one's handler destroys the second's object
    // and deactivates its own, the way an effect pool frees an instance.
    ParticleSystem& a = Make([](ParticleSystem& p) { p.stopAction = StopAction::Callback; }, nullptr, "a");
    ParticleSystem& b = Make([](ParticleSystem& p) { p.stopAction = StopAction::Callback; }, nullptr, "b");
    StopListener& onA = Listen(a);
    int bStops = 0;  // b's listener is freed with b, so it counts out here
    Listen(b).onStop = [&] { ++bStops; };
    StopListener& afterA = Listen(a);  // still told, after the handler deactivated the object
    const engine::Ref<engine::GameObject> bObject(b.gameObject());
    onA.onStop = [&] {
        // The handler runs again in the second play, when b's object is already gone, so the
        // reference is tested first.
        if (bObject) engine::Destroy(*bObject);
        a.gameObject().SetActive(false);
    };

    // Neither system emits, so both end when the one-second duration is up, in frame 8.
    Step(8);
    EXPECT_EQ(onA.stops, 1);
    EXPECT_EQ(afterA.stops, 1);
    // b was due to stop in the same frame, yet its listener is not called once a's handler has
    // destroyed the object.
    EXPECT_EQ(bStops, 0);
    EXPECT_FALSE(bObject);
    EXPECT_FALSE(a.gameObject().activeSelf());

    // Reused: activated again, it plays from the start and frees itself again.
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.isPlaying());
    Step(8);
    EXPECT_EQ(onA.stops, 2);
    EXPECT_FALSE(a.gameObject().activeSelf());
}

TEST_F(ParticleSystemTest, ChildSystemsAreIndependent) {
    ParticleSystem& parent = Make([](ParticleSystem& p) {
        p.main.duration = 0.25f;
        p.stopAction = StopAction::Callback;
    });
    ParticleSystem& child = Make(
        [](ParticleSystem& p) {
            p.main.duration = 2.0f;
            p.stopAction = StopAction::Callback;
        },
        &parent.transform(), "child");
    const StopListener& onParent = Listen(parent);
    const StopListener& onChild = Listen(child);

    // Two frames use up the parent's 0.25 seconds but only an eighth of the child's 2 seconds.
    Step(2);
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    EXPECT_EQ(onParent.stops, 1);
    EXPECT_EQ(onChild.stops, 0);
    child.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    Step();
    EXPECT_EQ(onChild.stops, 1);
    // The child's stop is not passed up, so the parent's count stays at 1.
    EXPECT_EQ(onParent.stops, 1);

    // Reactivating the parent restarts both, each from its own start.
    parent.gameObject().SetActive(false);
    parent.gameObject().SetActive(true);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_TRUE(child.isPlaying());
}

TEST_F(ParticleSystemTest, ShapesEmitWithinTheirBounds) {
    struct Case {
        Shape shape;
        std::function<void(const ParticleSystem::Particle&)> check;
    };
    const float speed = 3.0f;
    const Case cases[] = {
        {Shape::Point,
         [&](const ParticleSystem::Particle& p) {
             EXPECT_EQ(p.position, engine::Vector3(0.0f));
             EXPECT_NEAR(p.velocity.z, speed, 1e-5f);
         }},
        {Shape::Sphere,
         [&](const ParticleSystem::Particle& p) {
             EXPECT_LE(glm::length(p.position), 2.0f + 1e-5f);
             EXPECT_NEAR(glm::length(p.velocity), speed, 1e-4f);
             // Outwards: the direction of travel is the direction from the centre.
             EXPECT_LT(glm::length(glm::cross(p.position, p.velocity)), 1e-3f);
         }},
        {Shape::Cone,
         [&](const ParticleSystem::Particle& p) {
             EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
             EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-5f);
             // The angle between the velocity and +Z: the cosine is z divided by the length, and
             // acos gives radians, converted here to compare with the shape's 30 degrees.
             const float angle = std::acos(p.velocity.z / glm::length(p.velocity)) * engine::Mathf::Rad2Deg;
             EXPECT_LE(angle, 30.0f + 1e-3f);
         }},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = Make([&](ParticleSystem& p) {
            p.main.startSpeed = speed;
            p.shape.shapeType = c.shape;
            p.shape.radius = 2.0f;
            p.shape.angle = 30.0f;
            p.playOnAwake = false;
        });
        // Emit works on a system that is not playing. No frame runs before the checks, so
        // positions and velocities are those given at birth.
        ps.Emit(50);
        ASSERT_EQ(ps.particleCount(), 50);
        for (const auto& p : ps.particles()) c.check(p);
        engine::Destroy(ps.gameObject());
        world.Step(1, 0.0f);
    }
}

std::vector<engine::Vector3> EmitSeeded(std::uint64_t seed) {
    TestWorld world;
    // Seeded after the world is made, because the generator belongs to the current world.
    engine::Random::InitState(seed);
    engine::GameObject& object = world.runtime().CreateGameObject("fx");
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.shape.shapeType = Shape::Sphere;
    ps.main.startSpeed = {1.0f, 4.0f};
    ps.Emit(20);
    std::vector<engine::Vector3> out;
    // Adding the velocity to the position lets one comparison cover both.
    for (const auto& p : ps.particles()) out.push_back(p.position + p.velocity);
    return out;
}

// A plain test without the fixture: EmitSeeded makes its own TestWorld, and a thread can hold one
// Runtime at a time.
TEST(ParticleSystemRandomTest, ASeedGivesTheSameParticles) {
    const auto first = EmitSeeded(7);
    EXPECT_EQ(EmitSeeded(7), first);
    EXPECT_NE(EmitSeeded(8), first);
}

// Emitting the first particle system from another subsystem's phase adds a subsystem while the
// runtime walks its list of them.
class SpawningSubsystem final : public engine::Subsystem {
public:
    engine::Ref<ParticleSystem> spawned;
    void PreUpdate() override {
        // Spawns once; later frames find the reference set and leave.
        if (spawned) return;
        auto& ps = engine::Runtime::Current().CreateGameObject("spawned").AddComponent<ParticleSystem>();
        ps.emission.rateOverTime = 8.0f;
        spawned = ps;
    }
};

TEST_F(ParticleSystemTest, FirstSystemMayBeCreatedDuringAnotherSubsystemsPhase) {
    auto& spawner = world.runtime().AddSubsystem<SpawningSubsystem>();
    world.runtime().AddSubsystem<engine::Subsystem>();  // one more, walked after the spawner
    // At 8 per second a frame of 0.125 yields one particle, so two frames are enough to show that
    // the new system is being run.
    Step(2);
    ASSERT_TRUE(spawner.spawned);
    EXPECT_TRUE(spawner.spawned->isPlaying());
    EXPECT_GT(spawner.spawned->particleCount(), 0);
}

}  // namespace
