#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/CharacterModel.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::HumanBodyBones;

constexpr const char* kAllModels[] = {content::kPlayerCharaModelName, content::kEasyCharaModelName,
                                      content::kNormalCharaModelName, content::kHardCharaModelName};

// One model alone at the origin, facing +Z as authored.
struct ModelRig {
    ModelRig() {
        content::RegisterContent();
        model = &engine::Instantiate(engine::Resources::Load(content::kPlayerCharaModelName));
        animator = model->GetComponent<engine::Animator>();
        hand = animator->GetBoneTransform(HumanBodyBones::RightHand);
    }
    // Seconds of the clip the animator plays at the end of each of the frames.
    void Step(int frames) { world.Step(frames); }
    [[nodiscard]] float Seconds(int frames) const { return frames * testing_support::TestWorld::kFrame; }

    testing_support::TestWorld world;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* hand = nullptr;
};

TEST(CharacterModelTest, EveryLookIsAHumanoidWithTheSharedController) {
    ModelRig rig;
    std::set<std::string> shirts;
    for (const char* name : kAllModels) {
        SCOPED_TRACE(name);
        const engine::ObjectTemplate t = engine::Resources::Load(name);
        ASSERT_TRUE(t);
        engine::GameObject& model = engine::Instantiate(t);
        EXPECT_EQ(model.name(), name);
        auto* animator = model.GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (int b = 0; b < static_cast<int>(engine::kHumanBoneCount); ++b) {
            const auto bone = static_cast<HumanBodyBones>(b);
            engine::Transform* found = animator->GetBoneTransform(bone);
            ASSERT_NE(found, nullptr) << engine::HumanBoneName(bone);
            EXPECT_EQ(found->gameObject().name(), engine::HumanBoneName(bone));
        }
        const engine::AnimatorController& controller = animator->runtimeAnimatorController();
        EXPECT_EQ(controller.parameterCount(), 6);
        for (const char* p : {"Pickup", "Throw", "Victory", "Defeat", "Success", "Failure"}) {
            EXPECT_GE(controller.FindParameter(engine::Animator::StringToHash(p)), 0) << p;
        }
        for (const char* s : {"Idle", "Pickup", "Throw", "Victory", "Defeat", "Success", "Failure"}) {
            EXPECT_GE(controller.FindState(s), 0) << s;
        }
        EXPECT_TRUE(animator->IsInState(content::kCharaIdleState));
        // The body is the first part on the spine; its colour tells the looks apart.
        auto* body =
            animator->GetBoneTransform(HumanBodyBones::Spine)->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        const engine::Color c = body->material().color;
        shirts.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    EXPECT_EQ(shirts.size(), std::size(kAllModels));

    // The rule book's levels wear the opponents' looks.
    const content::ParameterAssets assets(content::ParameterAssets::DefaultDirectory());
    const auto& levels = assets.gameLevelDesignParam().EnemyLevels();
    ASSERT_EQ(levels.size(), content::kEnemyCharaModelNames.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i].Model().name(), content::kEnemyCharaModelNames[i]);
}

// The pickup brings the hand down to the bottle's home while the bottle is taken back there and
// until it is carried off (0.25 s to 0.7 s into the pickup).
TEST(CharacterModelTest, PickupReachesTheBottlesHome) {
    ModelRig rig;
    rig.animator->SetBool("Pickup", true);
    float closest = 1e9f;
    float farthestWhileWaiting = 0.0f;
    for (int frame = 1; rig.Seconds(frame) <= 1.3f; ++frame) {
        rig.Step(1);
        const float d = glm::distance(rig.hand->position(), content::kCharaBottleHome);
        closest = std::min(closest, d);
        if (rig.Seconds(frame) >= 0.32f && rig.Seconds(frame) <= 0.7f)
            farthestWhileWaiting = std::max(farthestWhileWaiting, d);
    }
    EXPECT_LT(closest, 0.06f);
    EXPECT_LT(farthestWhileWaiting, 0.06f) << "the hand waits at the bottle";
    EXPECT_GT(glm::distance(rig.hand->position(), content::kCharaBottleHome), 0.1f) << "and lifts it";
}

// The throw holds the hand at the release height through the window, also once "Throw" is off:
// it goes off in the frame the bottle is let go, which leaves from the hand a frame later.
TEST(CharacterModelTest, ThrowHoldsTheHandAtTheReleasePointThroughTheWindow) {
    ModelRig rig;
    const content::ParameterAssets assets(content::ParameterAssets::DefaultDirectory());
    const float shot = assets.motionParam().BottleShotTime();
    const float frame = testing_support::TestWorld::kFrame;
    EXPECT_GE(shot, content::kThrowReleaseStart);
    EXPECT_LE(shot + 2.0f * frame, content::kThrowReleaseEnd)
        << "the shipped shot time, with a frame to spare";

    rig.animator->SetBool("Pickup", true);
    rig.Step(90);  // holding the bottle
    rig.animator->SetBool("Pickup", false);
    rig.animator->SetBool("Throw", true);
    int frames = 0;
    for (; rig.Seconds(frames + 1) < shot; ++frames) rig.Step(1);
    rig.animator->SetBool("Throw", false);
    for (; rig.Seconds(frames) <= content::kThrowReleaseEnd - frame; ++frames) {
        rig.Step(1);
        if (rig.Seconds(frames + 1) >= content::kThrowReleaseStart) {
            EXPECT_NEAR(rig.hand->position().y, content::kCharaReleaseHandHeight, 1e-3f)
                << rig.Seconds(frames + 1);
        }
    }
    EXPECT_TRUE(rig.animator->IsInState(content::kCharaThrowState));
    rig.Step(40);
    EXPECT_TRUE(rig.animator->IsInState(content::kCharaIdleState)) << "idle once the throw has played out";
}

}  // namespace
