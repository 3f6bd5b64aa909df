/*
 * Pins down which lifecycle calls a component gets, in what order and in which frame. Recorder
 * components append to the shared g_Calls list; tests build them with Make, run frames with
 * world.Step and compare the list, often clearing it first to see only the later calls. Further
 * tests cover references to destroyed objects, building from templates, component searches and
 * tags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// One list for all recorders, so the order between different objects shows too. It outlives each
// test, which is why SetUp empties it.
std::vector<std::string> g_Calls;

// Records every lifecycle call as "<name>.<call>".
class Recorder : public engine::Behaviour {
public:
    // Must be set before Awake runs, or the first entries would carry an empty name; hence the
    // construction scopes below.
    std::string label;

protected:
    void Awake() override { g_Calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(label + ".OnEnable"); }
    void OnDisable() override { g_Calls.push_back(label + ".OnDisable"); }
    void Start() override { g_Calls.push_back(label + ".Start"); }
    void Update() override { g_Calls.push_back(label + ".Update"); }
    void OnDestroy() override { g_Calls.push_back(label + ".OnDestroy"); }
};

// Creates another recorder from its first Update.
class Spawner : public engine::Behaviour {
protected:
    void Update() override {
        // Without this guard the second frame would create another "late" object and add its Awake
        // and OnEnable to the list.
        if (m_Spawned) return;
        m_Spawned = true;
        engine::Runtime& runtime = engine::Runtime::Current();
        engine::GameObject& late = runtime.CreateGameObject("late");
        // Holds back Awake until the end of this block, after the label is set. Awake and OnEnable
        // therefore still come within the frame that runs this Update.
        engine::Runtime::ConstructionScope scope(runtime);
        late.AddComponent<Recorder>().label = "late";
    }

private:
    bool m_Spawned = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_Calls.clear(); }
    // The scope closes on return, so Awake and OnEnable have already been recorded when the caller
    // gets the reference.
    Recorder& Make(const std::string& label, engine::Transform* parent = nullptr) {
        engine::GameObject& o = world.runtime().CreateGameObject(label, parent);
        // Inside a scope, fields are set before Awake, the way a recipe authors them.
        engine::Runtime::ConstructionScope scope(world.runtime());
        Recorder& r = o.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    TestWorld world;
};

TEST_F(LifecycleTest, CreationAwakensAndEnablesThenStartsBeforeFirstUpdate) {
    Make("a");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Step(2);
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsInTheNextFrame) {
    world.runtime().CreateGameObject("spawner").AddComponent<Spawner>();
    world.Step();
    // The new recorder gets neither Start nor Update in the frame that created it; both follow in
    // the next Step.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    world.Step();
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
    Make("first");
    Make("second");
    g_Calls.clear();
    world.Step();
    // Every new component is started before the first Update runs, rather than each one getting
    // its Start and Update as a pair.
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"first.Start", "second.Start", "first.Update", "second.Update"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.transform());
    g_Calls.clear();
    parent.gameObject().SetActive(false);
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    // Only the state inherited from the parent changes. The child's own flag stays set, which is
    // what lets it come back with the parent below.
    EXPECT_TRUE(child.gameObject().activeSelf());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    world.Step();
    EXPECT_EQ(g_Calls.size(), 2u) << "inactive objects get no Start or Update";
    g_Calls.clear();
    parent.gameObject().SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ChildInactiveItselfStaysInactiveWhenParentIsReactivated) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.transform());
    // The child is switched off by its own flag first, and its OnDisable is cleared from the list
    // along with the parent's.
    child.gameObject().SetActive(false);
    parent.gameObject().SetActive(false);
    g_Calls.clear();
    parent.gameObject().SetActive(true);
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.OnEnable"}));
}

TEST_F(LifecycleTest, DisablingABehaviourStopsUpdatesAndCallsOnDisable) {
    Recorder& r = Make("a");
    world.Step();
    g_Calls.clear();
    r.SetEnabled(false);
    // This frame would record an Update if disabling did not stop it.
    world.Step();
    r.SetEnabled(true);
    // Enabling again does not repeat Awake, which runs once for the component.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredButTheObjectStopsAtOnce) {
    Recorder& r = Make("a");
    engine::Ref<Recorder> ref = r;
    engine::Ref<engine::GameObject> objectRef = r.gameObject();
    world.Step();
    g_Calls.clear();
    engine::Destroy(r.gameObject());
    EXPECT_FALSE(ref) << "a reference reads as null as soon as destruction is asked for";
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(g_Calls.empty()) << "callbacks wait for the end of the frame";
    // The search already skips the object, although its memory is not released until the coming
    // Step.
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), nullptr);
    world.Step();
    // No Update stands before OnDisable: an object marked for destruction takes no further part in
    // the frame.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    Recorder& parent = Make("p");
    engine::Ref<Recorder> child = Make("c", &parent.transform());
    engine::Destroy(parent.gameObject());
    world.Step();
    EXPECT_FALSE(child);
    // The child went with its parent instead of being left behind as a new root.
    EXPECT_TRUE(world.runtime().rootTransforms().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    Recorder& a = Make("a");
    engine::GameObject& object = a.gameObject();
    engine::Ref<engine::GameObject> objectRef = object;
    // Passing the component rather than its game object removes just that component, so the plain
    // reference to the object stays usable below.
    engine::Destroy(a);
    world.Step();
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ReferenceToAReusedSlotStaysNull) {
    engine::Ref<Recorder> old = Make("old");
    engine::Destroy(old->gameObject());
    // Destruction is deferred, so a frame must pass before the slot is free for the next object.
    world.Step();
    Recorder& fresh = Make("fresh");
    EXPECT_FALSE(old) << "a new object in the freed slot must not revive an old reference";
    // Shows that a reference to a living component does read as set, so the null above is not
    // simply what every reference gives.
    EXPECT_TRUE(engine::Ref<Recorder>(fresh));
}

TEST_F(LifecycleTest, InstantiateBuildsTheRecipeAndAwakensBeforeReturning) {
    // The recipe opens no construction scope, yet the labels are present at Awake. Instantiate
    // must therefore hold the calls back until the recipe has returned.
    engine::ObjectTemplate recipe("Pair", [](engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject& root = engine::Runtime::Current().CreateGameObject("Pair", parent);
        engine::GameObject& child = engine::Runtime::Current().CreateGameObject("Part", &root.transform());
        root.AddComponent<Recorder>().label = "root";
        child.AddComponent<Recorder>().label = "part";
        return root;
    });
    engine::GameObject& holder = world.runtime().CreateGameObject("holder");
    holder.transform().SetPosition({5, 0, 0});
    engine::GameObject& copy = engine::Instantiate(recipe, &holder.transform());
    // Each object gets Awake and OnEnable together, the root before its child.
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "part.Awake", "part.OnEnable"}));
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    // The holder stands at x = 5 and the copy has a local offset of 0, so its world x is 5 + 0 =
    // 5.
    EXPECT_FLOAT_EQ(copy.transform().position().x, 5.0f) << "the recipe's local placement is kept";
    engine::GameObject& second = engine::Instantiate(recipe);
    // Each Instantiate runs the recipe again, so the two copies share no components.
    EXPECT_NE(second.GetComponentInChildren<Recorder>(), copy.GetComponentInChildren<Recorder>());
}

TEST_F(LifecycleTest, ComponentSearches) {
    Recorder& root = Make("root");
    Recorder& child = Make("child", &root.transform());
    Recorder& grandChild = Make("grand", &child.transform());
    // The upward search begins at the object itself, so it returns its own recorder before the
    // parent's.
    EXPECT_EQ(grandChild.GetComponentInParent<Recorder>(), &grandChild);
    EXPECT_EQ(child.gameObject().GetComponentInChildren<Recorder>(), &child);
    root.gameObject().SetActive(true);
    child.gameObject().SetActive(false);
    std::vector<Recorder*> active;
    root.gameObject().GetComponentsInChildren(active);
    // Switching off the child also hides the grandchild below it, leaving only the root. Passing
    // true includes inactive objects and gives all three.
    EXPECT_EQ(active, (std::vector<Recorder*>{&root}));
    std::vector<Recorder*> all;
    root.gameObject().GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 3u);
    root.gameObject().SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), nullptr) << "only active objects are found";
}

TEST_F(LifecycleTest, TagsCompare) {
    engine::GameObject& table = world.runtime().CreateGameObject("Table");
    EXPECT_TRUE(table.CompareTag("Untagged"));
    table.SetTag("Ground");
    EXPECT_TRUE(table.CompareTag("Ground"));
    // Tags are compared with regard to case.
    EXPECT_FALSE(table.CompareTag("ground"));
}

}  // namespace
