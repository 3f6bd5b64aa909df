/*
 * Drives an animator on a small arm rig through a stepped world and checks the pose that comes
 * out. Most clips turn the upper arm about Z, so a pose can be stated as one angle and read back
 * from where the hand ends up. A typical test installs a controller with Play, sets bools, steps a
 * number of frames and then looks at the state, the fade and the hand. A frame lasts 1/60 s, which
 * is how frame counts turn into clip times and blend weights. Bools act at the next step, not when
 * they are set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSubsystem.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::TestWorld;
using Definition = AnimatorController::Definition;

// Compares each component on its own. The freeze tests pass a much tighter tolerance than the
// default, since there the hand must not have moved at all.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Quaternion AboutZ(float degrees) {
    return engine::AngleAxis(degrees, {0, 0, 1});
}

// Rotation keys (time, degrees about Z) for the upper arm.
AnimationClip ArmClip(std::string name, float length, bool loop, std::vector<std::pair<float, float>> keys) {
    // A single track on the upper arm; the hand is moved by its parent alone, so its position
    // shows the arm's angle.
    engine::AnimationTrack track{.target = HumanBodyBones::RightUpperArm};
    for (auto [time, degrees] : keys) track.rotationKeys.push_back({time, AboutZ(degrees)});
    return AnimationClip(
        {.name = std::move(name), .length = length, .loop = loop, .tracks = {std::move(track)}});
}

// One key at time 0 gives the same angle at every time, while the one-second loop lets the state's
// time run on. Normalized time in such a state therefore equals seconds played.
AnimationClip Hold(std::string name, float degrees) {
    return ArmClip(std::move(name), 1.0f, true, {{0.0f, degrees}});
}

TEST(AnimatorHashTest, IsFnv1aAndTellsTheCharacterParametersApart) {
    // Published FNV-1a test vectors: the same on every machine and run.
    static_assert(Animator::StringToHash("") == static_cast<int>(0x811c9dc5u));
    // The hash is 32 bits wide but handed out as an int, so values with the top bit set, such as
    // this one, are negative. Being a static_assert, a wrong value stops the build.
    static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu));
    static_assert(Animator::StringToHash("foobar") == static_cast<int>(0xbf9cf968u));

    // A set drops duplicates, so two names with the same hash would leave fewer than six entries.
    std::set<int> hashes;
    for (const char* name : {"Pickup", "Throw", "Victory", "Defeat", "Success", "Failure"}) {
        hashes.insert(Animator::StringToHash(name));
    }
    EXPECT_EQ(hashes.size(), 6u);
    EXPECT_NE(Animator::StringToHash("Pickup"), Animator::StringToHash("pickup"));
}

// A two-bone arm: the upper arm one unit above the character's root, the hand one unit along the
// arm's X. Turning the arm by θ about Z puts the hand at (cos θ, 1 + sin θ, 0).
class AnimatorTest : public ::testing::Test {
protected:
    // Avatar paths start below the character that carries the animator, so neither the stage nor
    // the character is part of them. The stage is there so that a test can switch off a parent of
    // the animated object.
    AnimatorTest() {
        engine::Runtime& runtime = world.runtime();
        stage = &runtime.CreateGameObject("Stage");
        character = &runtime.CreateGameObject("Character", &stage->transform());
        arm = &runtime.CreateGameObject("Arm", &character->transform()).transform();
        arm->SetLocalPosition({0, 1, 0});
        hand = &runtime.CreateGameObject("Hand", arm).transform();
        hand->SetLocalPosition({1, 0, 0});
        animator = &character->AddComponent<Animator>();
        animator->SetAvatar(
            {{HumanBodyBones::RightUpperArm, "Arm"}, {HumanBodyBones::RightHand, "Arm/Hand"}});
    }

    // Installing a controller starts over in the default state with the bools off. Tests that loop
    // over cases rely on this to begin each pass afresh.
    void Play(Definition definition) {
        animator->SetRuntimeAnimatorController(AnimatorController(std::move(definition)));
    }

    // Idle holds the arm level, Raise holds it up, Victory holds it down. Raise cross-fades in
    // over 0.2 s (12 frames) unless told otherwise, Victory over 0.1 s from any state.
    static Definition IdleToRaise(float raiseFade = 0.2f) {
        // No default state is named, so play begins in Idle, the first one. A condition given
        // without a value waits for its bool to be true.
        return {
            .parameters = {{"Raise"}, {"Victory"}},
            .states = {{"Idle", Hold("Idle", 0)},
                       {"Raise", Hold("Raise", 90)},
                       {"Victory", Hold("Victory", -90)}},
            .transitions = {{.from = "Idle", .to = "Raise", .conditions = {{"Raise"}}, .duration = raiseFade},
                            {.from = AnimatorController::kAnyState,
                             .to = "Victory",
                             .conditions = {{"Victory"}},
                             .duration = 0.1f}}};
    }

    // Undoes the rig's geometry: the arm pivots at height 1, so that is taken off before atan2. A
    // hand at (0, 2, 0) gives atan2(1, 0), which is 90°. This holds as long as the character stays
    // unmoved at the origin.
    [[nodiscard]] float HandDegrees() const {
        const Vector3 p = hand->position();
        return std::atan2(p.y - 1.0f, p.x) * engine::Mathf::Rad2Deg;
    }

    TestWorld world;
    // These point to objects that live in the world's runtime and are not owned here. After a test
    // destroys one of them, its pointer must not be used again.
    engine::GameObject* stage = nullptr;
    engine::GameObject* character = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolStartsACrossFadeThatReachesTheTargetPoseAfterItsDuration) {
    // The longer fade is one whose frame times, summed in floats, fall just short of it.
    for (const int frames : {12, 48}) {
        SCOPED_TRACE(frames);
        // 12 frames make a 0.2 s fade and 48 make 0.8 s. The first pass leaves Raise on, so the
        // second also depends on the new controller starting with it off.
        Play(IdleToRaise(static_cast<float>(frames) / 60.0f));
        world.Step(3);
        Transform* rightHand = animator->GetBoneTransform(HumanBodyBones::RightHand);
        ASSERT_EQ(rightHand, hand);
        EXPECT_TRUE(animator->IsInState("Idle"));
        EXPECT_FALSE(animator->IsInTransition());
        ExpectNear(rightHand->position(), {1, 1, 0});

        animator->SetBool(Animator::StringToHash("Raise"), true);
        world.Step(1);
        // The target counts as the current state from the first frame of the fade, not from its
        // end.
        EXPECT_TRUE(animator->IsInState("Raise"));
        EXPECT_TRUE(animator->IsInTransition());

        // With the frame already stepped this makes 6 of 12 or 24 of 48, a weight of one half. The
        // blend is 45°, hence a hand at (0.707, 1.707, 0).
        world.Step(frames / 2 - 1);  // half of the fade: the blend of 0° and 90°
        const float half = std::sqrt(0.5f);
        ExpectNear(rightHand->position(), {half, 1 + half, 0});

        // Stops one frame short of the end: 11/12 of 90° is 82.5° and 47/48 is about 88.1°, both
        // inside the bounds below.
        world.Step(frames / 2 - 1);
        EXPECT_TRUE(animator->IsInTransition());
        EXPECT_GT(HandDegrees(), 80.0f);
        EXPECT_LT(HandDegrees(), 89.9f);
        world.Step(1);  // the fade's last frame
        EXPECT_FALSE(animator->IsInTransition());
        ExpectNear(rightHand->position(), {0, 2, 0});
        world.Step(10);
        ExpectNear(rightHand->position(), {0, 2, 0});
        // Taking the transition does not use up the bool; it stays on until the game clears it.
        EXPECT_TRUE(animator->GetBool("Raise"));
    }
}

TEST_F(AnimatorTest, OutgoingStateKeepsPlayingDuringTheFade) {
    Play({.parameters = {{"Stop"}},
          .states = {{"Sweep", ArmClip("Sweep", 1.0f, false, {{0, 0}, {1.0f, 90}})},
                     {"Rest", Hold("Rest", 0)}},
          .transitions = {{.from = "Sweep", .to = "Rest", .conditions = {{"Stop"}}, .duration = 0.5f}}});
    // A quarter of the one-second sweep, so the arm is at 22.5° when the fade is asked for.
    world.Step(15);
    animator->SetBool("Stop", true);
    // 15 frames are half of the 0.5 s fade. Had the sweep stopped when the fade began, the blend
    // would be half of 22.5°, or 11.25°, instead of half of 45°.
    world.Step(15);
    // Halfway between the sweep, now at 0.5 s (45°), and the rest pose (0°).
    EXPECT_NEAR(HandDegrees(), 22.5f, 0.01f);
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesWhenTheClipHasPlayedThatFar) {
    Play({.parameters = {{"Wave"}},
          .states = {{"Idle", Hold("Idle", 0)}, {"Wave", ArmClip("Wave", 0.5f, false, {{0, 0}, {0.5f, 90}})}},
          .transitions = {{.from = "Idle", .to = "Wave", .conditions = {{"Wave"}}, .duration = 0},
                          {.from = "Wave", .to = "Idle", .duration = 0, .exitTime = 1.0f}}});
    animator->SetBool("Wave", true);
    // A zero duration switches at once, with no fade. The frame that enters Wave also advances it,
    // so this frame and the 23 below add up to 24, or 0.4 s.
    world.Step(1);
    // Turned off so that Idle does not go straight back to Wave once the exit transition has
    // fired.
    animator->SetBool("Wave", false);
    world.Step(23);  // 0.4 s of a 0.5 s clip
    EXPECT_TRUE(animator->IsInState("Wave"));
    // Normalized time counts plays of the clip: 0.4 s of 0.5 s is 0.8, and 0.8 of 90° is 72°. The
    // exit time of 1.0 is in the same unit and means the clip's end.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(), 0.8f, 1e-3f);
    EXPECT_NEAR(HandDegrees(), 72.0f, 0.01f);
    // Brings the total to 36 frames, or 0.6 s, past the clip's end at 0.5 s.
    world.Step(12);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(HandDegrees(), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, ExitTimeWithAConditionWaitsForBoth) {
    Play({.parameters = {{"Wave"}},
          .states = {{"Idle", Hold("Idle", 0)}, {"Wave", ArmClip("Wave", 0.5f, false, {{0, 0}, {0.5f, 90}})}},
          .transitions = {{.from = "Idle", .to = "Wave", .conditions = {{"Wave"}}, .duration = 0},
                          {.from = "Wave",
                           .to = "Idle",
                           .conditions = {{"Wave", false}},
                           .duration = 0,
                           .exitTime = 0.5f}}});
    // Past the exit time, but the bool still holds the state.
    animator->SetBool("Wave", true);
    // 0.5 s is one full play, well past the exit time of half a play (0.25 s), so the condition is
    // all that holds Wave here.
    world.Step(30);
    EXPECT_TRUE(animator->IsInState("Wave"));
    animator->SetBool("Wave", false);
    // One frame is enough: an exit time that has been passed stays passed, and the state does not
    // wait for another round.
    world.Step(1);
    EXPECT_TRUE(animator->IsInState("Idle"));

    // The bool is off before the exit time: the state plays on until it.
    animator->SetBool("Wave", true);
    world.Step(1);
    animator->SetBool("Wave", false);
    world.Step(10);  // 0.18 s, below 0.25 s
    EXPECT_TRUE(animator->IsInState("Wave"));
    // 21 frames since entering make 0.35 s, beyond the 0.25 s exit point.
    world.Step(10);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, LoopingClipsWrapAndOthersHoldTheirLastPose) {
    struct Case {
        bool loop;
        float speed;
        // Normalized time is neither wrapped nor stopped at 1, whether the clip loops or not; the
        // wrap or hold shows in the pose alone.
        float plays;  // after 0.5 s of a 0.4 s sweep from 0° to 90°
        float degrees;
    };
    // 0.5 s of a 0.4 s clip is 1.25 plays. Looping wraps that to 0.25 and 22.5°, while a clip that
    // does not loop stays at 90°. At double speed it is 2.5 plays, which wraps to 0.5 and 45°.
    for (const Case c : {Case{true, 1, 1.25f, 22.5f}, Case{false, 1, 1.25f, 90}, Case{true, 2, 2.5f, 45}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " speed " << c.speed);
        Play({.states = {{"Sweep", ArmClip("Sweep", 0.4f, c.loop, {{0, 0}, {0.4f, 90}}), c.speed}}});
        world.Step(30);
        EXPECT_NEAR(animator->GetCurrentNormalizedTime(), c.plays, 1e-3f);
        EXPECT_NEAR(HandDegrees(), c.degrees, 0.05f);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionEntersOnceAndTheStateKeepsPlaying) {
    Play(IdleToRaise());
    world.Step(2);
    animator->SetBool("Victory", true);
    world.Step(1);
    EXPECT_TRUE(animator->IsInState("Victory"));
    // With the entering frame this makes six, the whole of the 0.1 s fade.
    world.Step(5);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(HandDegrees(), -90.0f, 0.01f);

    // The bool stays on; without a transition to itself the state is not restarted.
    const float before = animator->GetCurrentNormalizedTime();
    world.Step(10);
    // The clip is one second long, so ten frames must add exactly 10/60. A restart would set the
    // time back and make the difference negative.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime() - before, 10.0f / 60.0f, 1e-4f);
    EXPECT_FALSE(animator->IsInTransition());

    // Any state includes states other than the default one.
    animator->SetBool("Victory", false);
    Play(IdleToRaise());
    animator->SetBool("Raise", true);
    // 20 frames outlast the 12-frame fade, so Raise has been fully reached before Victory is asked
    // for.
    world.Step(20);
    ASSERT_TRUE(animator->IsInState("Raise"));
    animator->SetBool("Victory", true);
    world.Step(1);
    EXPECT_TRUE(animator->IsInState("Victory"));
}

TEST_F(AnimatorTest, InterruptedFadeContinuesFromThePoseOnShow) {
    Play(IdleToRaise());
    animator->SetBool("Raise", true);
    // Half of the 12-frame fade, which puts the arm at 45°, between both ends.
    world.Step(6);
    ASSERT_NEAR(HandDegrees(), 45.0f, 0.01f);

    // Fading to Victory (-90°) from 45° over six frames: every frame moves down, none jumps back
    // to either end of the interrupted fade.
    animator->SetBool("Victory", true);
    float previous = HandDegrees();
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        world.Step(1);
        EXPECT_TRUE(animator->IsInState("Victory"));
        const float now = HandDegrees();
        EXPECT_LT(now, previous);
        // From 45° to -90° in six frames is 22.5° a frame, which the limit of 30° allows. Starting
        // over from Idle's 0° would show -15° on the first frame, a drop of 60°, and fail.
        EXPECT_GT(now, previous - 30.0f);
        previous = now;
    }
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(previous, -90.0f, 0.01f);
}

TEST_F(AnimatorTest, TimeScaleOrSpeedZeroFreezesStatesAndFades) {
    struct Case {
        const char* name;
        std::function<void(Animator&, bool frozen)> set;
    };
    // One freeze is global and the other belongs to this animator. Each case must thaw at its end,
    // or the time scale would stay at zero for whatever runs next.
    const Case cases[] = {
        {"time scale", [](Animator&, bool frozen) { engine::Time::SetTimeScale(frozen ? 0.0f : 1.0f); }},
        {"animator speed", [](Animator& a, bool frozen) { a.SetSpeed(frozen ? 0.0f : 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(IdleToRaise());
        world.Step(1);
        c.set(*animator, true);
        // A bool set while frozen is kept, and starts the transition on the first frame after the
        // thaw.
        animator->SetBool("Raise", true);
        world.Step(10);
        EXPECT_TRUE(animator->IsInState("Idle"));  // no transition starts while frozen
        ExpectNear(hand->position(), {1, 1, 0});

        c.set(*animator, false);
        // Three of the twelve fade frames; the nine after the second freeze complete them. The
        // fade would end early if frozen frames counted.
        world.Step(3);
        ASSERT_TRUE(animator->IsInTransition());
        const Vector3 midFade = hand->position();
        const float time = animator->GetCurrentNormalizedTime();
        c.set(*animator, true);
        world.Step(20);
        EXPECT_TRUE(animator->IsInTransition());
        // An exact comparison on purpose: a frozen frame must leave the time untouched, not merely
        // close.
        EXPECT_EQ(animator->GetCurrentNormalizedTime(), time);
        ExpectNear(hand->position(), midFade, 1e-6f);

        c.set(*animator, false);
        world.Step(9);  // the rest of the twelve frames
        EXPECT_FALSE(animator->IsInTransition());
        ExpectNear(hand->position(), {0, 2, 0});
    }
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorHoldsItsPlaceAndResumes) {
    struct Case {
        const char* name;
        std::function<void(bool on)> turn;
    };
    // The last case switches off the stage, so the animator stops although neither it nor its own
    // object was changed.
    const Case cases[] = {
        {"disabled", [this](bool on) { animator->SetEnabled(on); }},
        {"object inactive", [this](bool on) { character->SetActive(on); }},
        {"parent inactive", [this](bool on) { stage->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play({.states = {{"Sweep", ArmClip("Sweep", 1.0f, false, {{0, 0}, {1.0f, 90}})}}});
        // 15 frames of a one-second clip: 0.25 plays, or 22.5°.
        world.Step(15);
        const float time = animator->GetCurrentNormalizedTime();
        const Vector3 pose = hand->position();
        EXPECT_NEAR(time, 0.25f, 1e-4f);

        c.turn(false);
        world.Step(30);
        EXPECT_EQ(animator->GetCurrentNormalizedTime(), time);
        ExpectNear(hand->position(), pose, 1e-6f);

        c.turn(true);
        world.Step(1);
        // Play goes on from where it stopped. Catching up on the 30 idle frames would add another
        // half second here.
        EXPECT_NEAR(animator->GetCurrentNormalizedTime(), time + 1.0f / 60.0f, 1e-4f);
    }

    // A destroyed animator stops at once, not at the end of the frame that frees it.
    const Quaternion pose = arm->localRotation();
    // The sweep is still running at this point, so one more update would turn the arm by 1.5° and
    // the exact comparison would fail. The arm is a separate object and stays valid after the
    // animator goes.
    world.runtime().Destroy(*animator);
    world.Step(1);
    EXPECT_EQ(arm->localRotation(), pose);
}

TEST_F(AnimatorTest, UnknownParameterIsIgnoredWithOneWarning) {
    Play(IdleToRaise());
    const int jump = Animator::StringToHash("Jump");
    // Setting it by hash or by name leads to the same hash, so all the calls together must leave a
    // single log line.
    animator->SetBool(jump, true);
    animator->SetBool(jump, false);
    animator->SetBool("Jump", true);
    EXPECT_FALSE(animator->GetBool(jump));
    world.Step(5);
    EXPECT_TRUE(animator->IsInState("Idle"));
    ExpectNear(hand->position(), {1, 1, 0});
    EXPECT_EQ(world.log().Count(spdlog::level::warn, "Animator 'Character': no bool parameter with hash " +
                                                         std::to_string(jump) + "; ignored"),
              1);

    // Names and hashes address the same parameter.
    animator->SetBool("Raise", true);
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Raise")));
}

TEST_F(AnimatorTest, MissingOrDestroyedBonesReadAsNullAndTheRestStillAnimates) {
    animator->SetAvatar({{HumanBodyBones::RightUpperArm, "Arm"},
                         {HumanBodyBones::RightHand, "Arm/Hand"},
                         {HumanBodyBones::LeftHand, "Arm/Nope"}});
    // One track out of four can play. LeftHand has an avatar path that leads nowhere, Head has no
    // path at all, and Ghost names an object that does not exist; these are the three skips
    // counted below.
    AnimationClip clip(
        {.name = "Reach",
         .length = 1.0f,
         .loop = true,
         .tracks = {{.target = HumanBodyBones::RightUpperArm, .rotationKeys = {{0, AboutZ(90)}}},
                    {.target = HumanBodyBones::LeftHand, .rotationKeys = {{0, AboutZ(10)}}},
                    {.target = HumanBodyBones::Head, .rotationKeys = {{0, AboutZ(10)}}},
                    {.target = "Ghost", .positionKeys = {{0, {1, 1, 1}}}}}});
    Play({.states = {{"Reach", clip}}});

    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
    // The end marker of the bone list reads as null like a missing bone, but giving it a path
    // throws.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
    EXPECT_EQ(world.log().CountContaining("bone LeftHand not found at 'Arm/Nope'"), 1);
    EXPECT_EQ(world.log().CountContaining("which it cannot find; skipped"), 3);
    EXPECT_THROW(engine::Avatar().SetBonePath(HumanBodyBones::LastBone, "Arm"), std::out_of_range);

    world.Step(1);
    // The hand has no track of its own in this clip; it gets here because the arm above it was
    // turned by 90°.
    ExpectNear(animator->GetBoneTransform(HumanBodyBones::RightHand)->position(), {0, 2, 0});

    // Destroying animated bones leaves null bones and an animator that carries on.
    world.runtime().Destroy(arm->gameObject());
    // The hand is a child of the arm and goes with it, so both bones must read null although one
    // object was destroyed.
    world.Step(1);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightUpperArm), nullptr);
    world.Step(3);
    EXPECT_TRUE(animator->IsInState("Reach"));
}

TEST_F(AnimatorTest, WithoutAControllerBonesResolveAndNothingMoves) {
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightHand), hand);
    // With no controller there are no parameters, so the write has nowhere to go and the bool
    // reads false.
    animator->SetBool("Raise", true);
    EXPECT_FALSE(animator->GetBool("Raise"));
    world.Step(5);
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    ExpectNear(hand->position(), {1, 1, 0});
    // The subsystem counts the animator even though it has nothing to play.
    EXPECT_EQ(engine::AnimatorSubsystem::Of(world.runtime()).animatorCount(), 1u);
}

TEST_F(AnimatorTest, PathTracksWriteOnlyTheKeyedParts) {
    Play({.states = {
              {"Slide", AnimationClip({.name = "Slide",
                                       .length = 1.0f,
                                       .tracks = {{.target = "Arm/Hand",
                                                   .positionKeys = {{0, {1, 0, 0}}, {1, {3, 0, 0}}}}}})}}});
    // Lets the animator bind and write once before the rotations change, so a pose stored at
    // binding and written back later would be caught.
    world.Step(1);
    // Turned by game code after binding: the clip keys neither the arm nor the hand's rotation,
    // so the animator leaves both be.
    arm->SetLocalRotation(AboutZ(90));
    hand->SetLocalRotation(AboutZ(30));
    // 30 frames in total are 0.5 s, halfway between x = 1 and x = 3, so the hand's local x is 2.
    world.Step(29);
    ExpectNear(hand->localPosition(), {2, 0, 0});
    // The arm's 90° turn takes the local (2, 0, 0) to (0, 2, 0), and its own height adds 1.
    ExpectNear(hand->position(), {0, 3, 0});
    // The dot product of two unit quaternions is 1 when they are the same rotation, so this checks
    // all components at once.
    EXPECT_NEAR(glm::dot(hand->localRotation(), AboutZ(30)), 1.0f, 1e-6f);
}

}  // namespace
