/*
 * Carries objects and components from creation to release. CreateWith stores an object,
 * RegisterComponent lists its components and awakens them at once or when the innermost
 * construction scope closes, and Tick then starts and updates them. Destroying only retires an
 * object and queues it; ProcessDestruction later runs the final callbacks and frees the memory, so
 * raw pointers in the lists stay valid until then. Hooks can create or destroy more at nearly
 * every step, which is why the loops use indexes or work on lists moved aside.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Versions are handed out across every Runtime of the process, so a cache that outlives one
// Runtime never mistakes the next one's components for those it saw.
std::atomic<std::uint64_t> g_NextComponentSetVersion{1};

}  // namespace

Runtime::Runtime() {
    if (t_Current != nullptr) throw std::logic_error("only one engine::Runtime may exist at a time on a thread");
    m_World = World::TakeStandby();
    t_Current = this;
    World::SetCurrent(m_World.get());
    ChangeComponentSet();
    Time::Reset();
}

// The final callbacks run first, while the subsystems and the current world still exist; only then
// are the subsystems, the objects and the current pointers let go, in that order.
Runtime::~Runtime() {
    m_ShuttingDown = true;
    for (auto& object : m_Objects) {
        if (object->transform().parent() == nullptr) RetireTree(*object);
    }
    ProcessDestruction();
    m_Subsystems.clear();
    m_Objects.clear();
    World::SetCurrent(nullptr);
    t_Current = nullptr;
}

Runtime& Runtime::Current() {
    assert(t_Current != nullptr && "no engine::Runtime exists");
    return *t_Current;
}

void Runtime::ChangeComponentSet() noexcept {
    // Relaxed order is enough because only the uniqueness of the number matters. Counting starts
    // at 1, which leaves 0 for "no Runtime" in componentSetVersion().
    m_ComponentSetVersion = g_NextComponentSetVersion.fetch_add(1, std::memory_order_relaxed);
}

void Runtime::Tick(float realDeltaTime) {
    Time::BeginFrame(realDeltaTime);
    // Index loops: a hook may add a subsystem (one created on first use) while the list is walked.
    for (std::size_t i = 0; i < m_Subsystems.size(); ++i) m_Subsystems[i]->PreUpdate();
    for (std::size_t i = 0; i < m_Subsystems.size(); ++i) m_Subsystems[i]->FixedUpdate(Time::deltaTime());

    // Components created from here on are started in the next frame.
    const std::size_t count = m_Components.size();
    // Start and Update may append to m_Components and move its storage, so both loops go by index.
    // The count stays in range because only ProcessDestruction shrinks the list; a hook must not
    // call FlushEndOfFrame from here.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_Components[i];
        // A component that is inactive now stays unstarted and is tried again each frame, so its
        // Start comes in the first frame that finds it active.
        if (!c->m_Started && c->m_Awoken && c->isActiveAndEnabled()) {
            c->m_Started = true;
            c->Start();
        }
    }
    // A separate pass, so the Start calls of this frame are over before the first Update. A
    // component that becomes active during this pass without having started waits for the next
    // frame.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_Components[i];
        if (c->m_Started && c->isActiveAndEnabled()) c->Update();
    }

    for (std::size_t i = 0; i < m_Subsystems.size(); ++i) m_Subsystems[i]->LateUpdate(Time::deltaTime());
    FlushEndOfFrame();
    for (std::size_t i = 0; i < m_Subsystems.size(); ++i) m_Subsystems[i]->Render();
}

void Runtime::FlushEndOfFrame() {
    ProcessDestruction();
    m_SceneManager.ProcessPendingLoad();
}

GameObject& Runtime::CreateWith(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name), std::move(transform));
    GameObject& ref = *object;
    m_Objects.push_back(std::move(object));
    m_Roots.push_back(&ref.transform());
    if (parent != nullptr) ref.transform().SetParent(parent, false);
    return ref;
}

GameObject& Runtime::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    if (!objectTemplate) throw std::invalid_argument("Instantiate of an empty object template");
    // Closes after the recipe has returned, so Awake sees the finished tree. Scopes nest: a recipe
    // that instantiates another template gets that inner copy already awoken, while its own
    // components still wait.
    ConstructionScope scope(*this);
    return objectTemplate.m_Impl->recipe(parent);
}

void Runtime::RegisterComponent(Component& component) {
    m_Components.push_back(&component);
    ChangeComponentSet();
    if (!m_ConstructionStack.empty()) {
        m_ConstructionStack.back().push_back(&component);
    } else {
        Awaken(component);
    }
}

void Runtime::Awaken(Component& component) {
    // A component destroyed before its scope closes is never awoken, and FinishComponent then
    // skips its OnDestroy as well.
    if (component.IsDestroyed() || component.m_Awoken) return;
    component.m_Awoken = true;
    component.Awake();
    RefreshEnabledState(component);
}

// Compares the wanted state with the last one notified, so OnEnable and OnDisable alternate
// however often this is called. The flag changes before the callback, so a callback that toggles
// the component again finds it up to date. A destroyed component is left to FinishComponent.
void Runtime::RefreshEnabledState(Component& component) {
    if (!component.m_Awoken) return;
    const bool shouldBeEnabled = component.isActiveAndEnabled();
    if (shouldBeEnabled && !component.m_EnableNotified) {
        component.m_EnableNotified = true;
        component.OnEnable();
    } else if (!shouldBeEnabled && component.m_EnableNotified && !component.IsDestroyed()) {
        component.m_EnableNotified = false;
        component.OnDisable();
    }
}

Runtime::ConstructionScope::ConstructionScope(Runtime& runtime) : m_Runtime(runtime) {
    m_Runtime.m_ConstructionStack.emplace_back();
}

Runtime::ConstructionScope::~ConstructionScope() {
    // Taken off the stack before any Awake runs, because Awake may register components or open
    // scopes and so change the stack. What it creates joins the enclosing scope, or is awoken at
    // once if there is none.
    std::vector<Component*> created = std::move(m_Runtime.m_ConstructionStack.back());
    m_Runtime.m_ConstructionStack.pop_back();
    for (Component* c : created) m_Runtime.Awaken(*c);
}

void Runtime::RetireTree(GameObject& object) {
    if (object.IsDestroyed()) return;
    object.Retire();
    m_PendingObjects.push_back(&object);
    for (auto& c : object.m_Components) c->Retire();
    object.m_Transform->Retire();
    for (Transform* child : object.transform().children()) RetireTree(child->gameObject());
}

void Runtime::Destroy(GameObject& object) {
    RetireTree(object);
}

void Runtime::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Debug::LogWarning("Destroying the transform of '{}' destroys its object",
                          component.gameObject().name());
        Destroy(component.gameObject());
        return;
    }
    if (component.IsDestroyed()) return;
    component.Retire();
    m_PendingComponents.push_back(&component);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: '{}' is not one", object.name());
        return;
    }
    // Unloading reads this flag on roots only, so an object later moved under another parent
    // shares the fate of its new root.
    object.m_KeepAcrossScenes = true;
}

void Runtime::FinishComponent(Component& c, bool& enableNotified, bool awoken) {
    // Destroyed components read as disabled, so the engine's own flag decides here.
    if (enableNotified) {
        enableNotified = false;
        c.OnDisable();
    }
    if (awoken) c.OnDestroy();
}

void Runtime::ProcessDestruction() {
    if (m_PendingObjects.empty() && m_PendingComponents.empty()) return;
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    // Callbacks may destroy more; run until nothing is left, then free everything at once.
    while (!m_PendingObjects.empty() || !m_PendingComponents.empty()) {
        // Moved aside so that callbacks can queue more destruction without disturbing these loops;
        // the next round picks it up.
        auto newObjects = std::move(m_PendingObjects);
        auto newComponents = std::move(m_PendingComponents);
        m_PendingObjects.clear();
        m_PendingComponents.clear();
        for (Component* c : newComponents) FinishComponent(*c, c->m_EnableNotified, c->m_Awoken);
        for (GameObject* o : newObjects) {
            for (std::size_t i = 0; i < o->m_Components.size(); ++i) {
                Component& c = *o->m_Components[i];
                c.Retire();  // also what a callback added meanwhile
                FinishComponent(c, c.m_EnableNotified, c.m_Awoken);
            }
        }
        objects.insert(objects.end(), newObjects.begin(), newObjects.end());
        components.insert(components.end(), newComponents.begin(), newComponents.end());
    }

    // These raw pointers must go before their components are freed below, since the test itself
    // reads the component.
    std::erase_if(m_Components, [](Component* c) { return c->IsDestroyed(); });
    ChangeComponentSet();
    for (Component* c : components) {
        GameObject& owner = c->gameObject();
        if (owner.IsDestroyed()) continue;  // freed with its object
        std::erase_if(owner.m_Components, [c](const auto& p) { return p.get() == c; });
    }
    for (GameObject* o : objects) {
        Transform* parent = o->transform().parent();
        auto& siblings = parent != nullptr ? parent->m_Children : m_Roots;
        // Only the top of a destroyed tree needs unlinking. With A > B > C and B destroyed, B
        // leaves A's children, while C is skipped because its parent B goes too.
        if (parent == nullptr || !parent->gameObject().IsDestroyed()) {
            std::erase(siblings, &o->transform());
        }
    }
    // Last, because the steps above still read owners, parents and transforms of the objects freed
    // here.
    std::erase_if(m_Objects, [](const auto& o) { return o->IsDestroyed(); });
}

void Runtime::UnloadSceneObjects() {
    const std::vector<Transform*> roots = m_Roots;
    for (Transform* root : roots) {
        if (!root->gameObject().m_KeepAcrossScenes) RetireTree(root->gameObject());
    }
    ProcessDestruction();
    for (std::size_t i = 0; i < m_Subsystems.size(); ++i) m_Subsystems[i]->OnSceneUnloaded();
}

}  // namespace engine
