/*
 * Exercises the pool behind EffectManager: PlayEffect shows a stopped instance again or builds one
 * from the type's template, and Prewarm builds hidden ones in advance. An instance becomes
 * reusable when its particles finish and it turns inactive, so the tests step frames to get there.
 * The manager outlives scene loads while anchors and the effects parented to them do not, which
 * leaves dead entries in the pool until a later request walks past them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "game/framework/EffectManager.h"
#include "game/framework/ParticleLifeChecker.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;
using game::EffectManager;
using game::EffectParam;
using Type = EffectParam::EffectType;

// A turn about Z, while the anchors turn about Y, so an effect's own turn can be told from its
// parent's.
constexpr Vector3 kTemplateEuler{0.0f, 0.0f, 30.0f};

// A half-second puff, placed and turned by its template; the position is the pool's to set.
const engine::ObjectTemplate kPuff("Puff", [](engine::Transform* parent) -> GameObject& {
    GameObject& root = engine::Runtime::Current().CreateGameObject("Puff", parent);
    // This offset would show in the position checks if the template's placement leaked into a
    // played effect.
    root.transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    root.transform().SetLocalEulerAngles(kTemplateEuler);
    auto& p = root.AddComponent<ParticleSystem>();
    // One particle bursts at time zero and lives 0.5 s, as long as the system runs, so the whole
    // effect is over after half a second. With looping on it would not end, and the reuse tests
    // would wait in vain.
    p.main.duration = 0.5f;
    p.main.loop = false;
    p.main.startLifetime = 0.5f;
    p.main.startSpeed = 0.0f;
    p.emission.rateOverTime = 0.0f;
    p.emission.bursts = {{0.0f, 1}};
    return root;
});

// An effect whose root has no particle system, so nothing ever ends it.
const engine::ObjectTemplate kBare("Bare", [](engine::Transform* parent) -> GameObject& {
    return engine::Runtime::Current().CreateGameObject("Bare", parent);
});

class EffectManagerTest : public ::testing::Test {
protected:
    EffectManagerTest() {
        GameObject& object = world.runtime().CreateGameObject("Effects");
        engine::Runtime::ConstructionScope scope(world.runtime());
        manager = &object.AddComponent<EffectManager>();
        // Set while the construction scope is open. The manager has to survive the scene loads
        // below, or its pool would vanish with the first scene.
        manager->m_IsDontDestory = true;
        manager->m_EffectParam = &table;
    }

    // Loads a scene holding one anchor at the position, turned about Y, and returns it.
    engine::Transform& LoadSceneWithAnchor(const std::string& name, const Vector3& position,
                                           float yaw = 0.0f) {
        engine::Ref<GameObject> anchor;
        // The anchor is created inside the callback so that it belongs to the new scene. The
        // returned reference is good only until the next scene load destroys it.
        world.LoadScene(name, [&] {
            anchor = world.runtime().CreateGameObject(name + "Anchor");
            anchor->transform().SetPosition(position);
            anchor->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        });
        return anchor->transform();
    }

    static void ExpectNear(const Vector3& actual, const Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    // Declared before the world, so it is destroyed after it and the address the manager holds
    // stays valid. The second BottleLandingSuccess entry has no particle system, which reveals a
    // lookup that picks the wrong one.
    const EffectParam table{
        {{Type::BottleLandingSuccess, kPuff}, {Type::Win2D, kBare}, {Type::BottleLandingSuccess, kBare}}};
    testing_support::TestWorld world;
    EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, CreatesWhilePlayingAndReusesTheFirstStoppedInstance) {
    engine::Transform& first = LoadSceneWithAnchor("Battle", {1.0f, 0.0f, 0.0f});
    GameObject* a = manager->PlayEffect(Type::BottleLandingSuccess, {1.0f, 2.0f, 3.0f}, &first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), &first);
    ExpectNear(a->transform().position(), {1.0f, 2.0f, 3.0f});
    EXPECT_NE(a->GetComponent<ParticleSystem>(), nullptr) << "the first entry of the type is used";
    EXPECT_NE(a->GetComponent<game::ParticleLifeChecker>(), nullptr);

    // The delay makes b start later than a, so a stops first and is the only reusable instance
    // when the third request comes.
    world.Step(15);
    GameObject* b = manager->PlayEffect(Type::BottleLandingSuccess, {0.0f, 0.0f, 0.0f}, &first);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "the first one is still playing";
    EXPECT_EQ(manager->PoolCount(Type::BottleLandingSuccess), 2u);

    ASSERT_TRUE(world.StepUntil([&] { return !a->activeSelf(); }, 60));
    ASSERT_TRUE(b->activeSelf());
    // A caller may have turned and scaled it; reuse keeps both.
    a->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    a->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    // Taken as a world rotation under the unturned first anchor. Reuse must keep it under a parent
    // yawed by 90 degrees; keeping the local 45 degrees instead would give a world yaw of 135.
    const engine::Quaternion rotation = a->transform().rotation();

    engine::Transform& other = world.runtime().CreateGameObject("Other").transform();
    other.SetPosition({10.0f, 0.0f, 0.0f});
    other.SetEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject* c = manager->PlayEffect(Type::BottleLandingSuccess, {5.0f, 1.0f, 0.0f}, &other);
    EXPECT_EQ(c, a);
    EXPECT_EQ(manager->PoolCount(Type::BottleLandingSuccess), 2u) << "nothing new was created";
    EXPECT_EQ(a->transform().parent(), &other);
    ExpectNear(a->transform().position(), {5.0f, 1.0f, 0.0f});
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(a->transform().rotation(), rotation)), 1.0f, 1e-5f);
    ExpectNear(a->transform().lossyScale(), {2.0f, 2.0f, 2.0f});
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(a->GetComponent<ParticleSystem>()->isPlaying()) << "reactivation plays it again";
    // The template adds no checker itself; the instance gets one when it is built, and reuse must
    // not add a second.
    std::vector<game::ParticleLifeChecker*> checkers;
    a->GetComponentsInChildren(checkers);
    EXPECT_EQ(checkers.size(), 1u);
}

TEST_F(EffectManagerTest, NewInstanceKeepsTheTemplatesTurnRelativeToItsParent) {
    engine::Transform& anchor = LoadSceneWithAnchor("Battle", {0.0f, 0.0f, 0.0f}, 90.0f);
    GameObject* effect = manager->PlayEffect(Type::BottleLandingSuccess, {3.0f, 0.0f, 0.0f}, &anchor);
    ASSERT_NE(effect, nullptr);
    // A new instance takes the template's angles as local ones, so the anchor's 90 degree yaw adds
    // to them in the world. A reused instance keeps its world rotation instead.
    ExpectNear(effect->transform().localEulerAngles(), kTemplateEuler);
    ExpectNear(effect->transform().position(), {3.0f, 0.0f, 0.0f});  // not the template's offset
}

TEST_F(EffectManagerTest, PrewarmedInstancesServeRequestsWithoutBuildingAndFirstShowAsNewOnes) {
    engine::Ref<GameObject> holder;
    engine::Ref<GameObject> anchor;
    world.LoadScene("Battle", [&] {
        holder = world.runtime().CreateGameObject("Pool");
        holder->SetActive(false);
        holder->transform().SetEulerAngles({0.0f, 0.0f, 90.0f});  // must not turn what it holds
        anchor = world.runtime().CreateGameObject("Anchor");
        anchor->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        manager->Prewarm(Type::BottleLandingSuccess, 2, &holder->transform());
    });
    ASSERT_EQ(manager->PoolCount(Type::BottleLandingSuccess), 2u);
    ASSERT_EQ(holder->transform().childCount(), 2);
    // The holder is inactive, so activeInHierarchy would be false in any case; activeSelf shows
    // that the instances themselves are switched off.
    for (const engine::Transform* child : holder->transform().children())
        EXPECT_FALSE(child->gameObject().activeSelf());

    // Building a puff would raise this count by at least its particle system, so an unchanged
    // count proves that nothing was built.
    const std::size_t components = world.runtime().componentCount();
    GameObject* a = manager->PlayEffect(Type::BottleLandingSuccess, {3.0f, 1.0f, 0.0f}, &anchor->transform());
    GameObject* b = manager->PlayEffect(Type::BottleLandingSuccess, {0.0f, 0.0f, 0.0f}, &anchor->transform());
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(world.runtime().componentCount(), components) << "served from the pool";
    EXPECT_EQ(a->transform().parent(), &anchor->transform());
    ExpectNear(a->transform().position(), {3.0f, 1.0f, 0.0f});
    // A prewarmed instance has not been shown yet, so it gets the template's local angles like a
    // new one, free of the holder's 90 degree turn about Z.
    ExpectNear(a->transform().localEulerAngles(), kTemplateEuler);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_TRUE(a->GetComponent<ParticleSystem>()->isPlaying());

    EXPECT_NE(manager->PlayEffect(Type::BottleLandingSuccess, {}, &anchor->transform()), nullptr);
    EXPECT_EQ(manager->PoolCount(Type::BottleLandingSuccess), 3u) << "beyond the warmed ones, one is built";
    // The number is a total to reach, not an amount to add: three are alive, so asking for 3
    // builds none.
    manager->Prewarm(Type::BottleLandingSuccess, 3, &holder->transform());
    EXPECT_EQ(manager->PoolCount(Type::BottleLandingSuccess), 3u) << "live instances count, shown or not";

    // After the scene is gone, warming again replaces the dead entries.
    engine::Transform& next = LoadSceneWithAnchor("Battle2", {0.0f, 0.0f, 0.0f});
    // All three entries died with the scene. Had they counted as live, this request for 1 would
    // build nothing and the new anchor would have no child.
    manager->Prewarm(Type::BottleLandingSuccess, 1, &next);
    EXPECT_EQ(manager->PoolCount(Type::BottleLandingSuccess), 1u);
    EXPECT_EQ(next.childCount(), 1);
}

TEST_F(EffectManagerTest, InstancesGoneWithTheirSceneAreDroppedAndReplaced) {
    engine::Transform& oldAnchor = LoadSceneWithAnchor("Battle", {0.0f, 0.0f, 0.0f});
    // Ref tests false once its object is destroyed, which the check after the scene switch relies
    // on; a raw pointer would dangle there.
    engine::Ref<GameObject> a = manager->PlayEffect(Type::BottleLandingSuccess, {}, &oldAnchor);
    engine::Ref<GameObject> b = manager->PlayEffect(Type::BottleLandingSuccess, {}, &oldAnchor);
    // Long enough for both to stop, so they would be first in line for reuse had they survived the
    // switch.
    world.Step(60);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->activeSelf());

    engine::Transform& newAnchor = LoadSceneWithAnchor("Battle2", {4.0f, 0.0f, 0.0f});
    EXPECT_FALSE(a || b) << "destroyed with their parent's scene";
    EXPECT_EQ(manager->PoolCount(Type::BottleLandingSuccess), 2u) << "dropped only when walked past";
    GameObject* fresh = manager->PlayEffect(Type::BottleLandingSuccess, {4.0f, 1.0f, 0.0f}, &newAnchor);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->transform().parent(), &newAnchor);
    EXPECT_TRUE(fresh->activeInHierarchy());
    // The walk drops both dead entries before the new one is added: 2, then 0, then 1.
    EXPECT_EQ(manager->PoolCount(Type::BottleLandingSuccess), 1u);
    EXPECT_EQ(EffectManager::Instance(), manager) << "the manager itself outlives the scenes";
}

TEST_F(EffectManagerTest, TypeWithoutATemplateLogsItsNameAndSpawnsNothing) {
    engine::Transform& anchor = LoadSceneWithAnchor("Battle", {0.0f, 0.0f, 0.0f});
    const std::size_t components = world.runtime().componentCount();
    EXPECT_EQ(manager->PlayEffect(Type::BattleWinLeftRight, {}, &anchor), nullptr);
    EXPECT_EQ(world.log().Count(spdlog::level::err, "エフェクト[BattleWinLeftRight]が登録されていません。"),
              1);
    EXPECT_EQ(anchor.childCount(), 0);
    EXPECT_EQ(world.runtime().componentCount(), components);
    EXPECT_EQ(manager->PoolCount(Type::BattleWinLeftRight), 0u);

    // Two instances are requested but the error count rises only from 1 to 2: the missing template
    // is reported once per call, not once per instance.
    manager->Prewarm(Type::BattleWinLeftRight, 2, &anchor);
    EXPECT_EQ(world.log().Count(spdlog::level::err, "エフェクト[BattleWinLeftRight]が登録されていません。"),
              2);
    EXPECT_EQ(world.runtime().componentCount(), components);
    EXPECT_EQ(manager->PoolCount(Type::BattleWinLeftRight), 0u);
}

TEST_F(EffectManagerTest, InstanceWithoutParticleSystemIsNeverReused) {
    engine::Transform& anchor = LoadSceneWithAnchor("Battle", {0.0f, 0.0f, 0.0f});
    GameObject* a = manager->PlayEffect(Type::Win2D, {}, &anchor);
    ASSERT_NE(a, nullptr);
    // Far more frames than a puff needs to finish, yet the instance is still active, so the next
    // request has to build another and the pool grows to 2.
    world.Step(300);
    EXPECT_TRUE(a->activeSelf());
    GameObject* b = manager->PlayEffect(Type::Win2D, {}, &anchor);
    EXPECT_NE(b, a);
    EXPECT_EQ(manager->PoolCount(Type::Win2D), 2u);
}

}  // namespace
