#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::ToBullet;
using bullet::ToEngine;

namespace {

// Bullet's world, letting a body that stays in it change from kinematic to dynamic.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Bullet integrates only the bodies that were dynamic when they were added. A kinematic body
    // may stay on that list: every use of it skips kinematic bodies.
    void KeepIntegrating(btRigidBody& body) {
        if (m_nonStaticRigidBodies.findLinearSearch(&body) == m_nonStaticRigidBodies.size())
            m_nonStaticRigidBodies.push_back(&body);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    // Declared in construction order, so they are destroyed world first.
    struct Bullet {
        explicit Bullet(const Vector3& gravity) {
            // Several points per step for round shapes, so that a standing cylinder rests flat.
            configuration.setConvexConvexMultipointIterations(3, 3);
            world.setGravity(ToBullet(gravity));
        }
        // Bullet's default pools hold 4096 contact manifolds and collision algorithms (4.5 MB,
        // allocated and written through each time a scene's world is made); a match uses at
        // most three of each. A full pool would fall back to the heap, never fail.
        static btDefaultCollisionConstructionInfo PoolSizes() {
            btDefaultCollisionConstructionInfo info;
            info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
            info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
            return info;
        }
        static constexpr int kPoolSize = 64;
        btDefaultCollisionConfiguration configuration{PoolSizes()};
        btCollisionDispatcher dispatcher{&configuration};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    };

    // One side of a contact, resolved when it was found.
    struct Side {
        Ref<GameObject> object;
        Ref<Collider> collider;
        Ref<Rigidbody> body;
        Vector3 velocity{0.0f};
    };
    struct NewContact {
        Side a;
        Side b;
        Vector3 point{0.0f};
        Vector3 normalOnB{0.0f};  // from b towards a
    };
    // A pair of touching objects, by the instance ids of their owning components, lower first.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Bullet> bullet = std::make_unique<Bullet>(gravity);
    std::vector<Rigidbody*> bodies;    // in the world, in insertion order
    std::vector<Collider*> statics;    // likewise
    std::vector<PairKey> touching;     // after the last step, sorted
    std::vector<PairKey> touchingNow;  // being gathered for this step
    std::vector<NewContact> newContacts;
    double accumulator = 0.0;
    std::int64_t steps = 0;
};

namespace {

Component& OwnerOf(const btCollisionObject& object) {
    return *static_cast<Component*>(object.getUserPointer());
}

// Static colliders never touch each other or kinematic bodies, the way Bullet files its own statics.
void InsertStatic(btDiscreteDynamicsWorld& world, btCollisionObject& object) {
    world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

// A body's broadphase filter, as Bullet gives it on insertion; a body without an enabled collider
// meets nothing.
struct Filter {
    int group;
    int mask;
};
Filter FilterOf(const btRigidBody& body, bool hasColliders) {
    if (body.isStaticOrKinematicObject())
        return {btBroadphaseProxy::StaticFilter,
                hasColliders ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter : 0};
    return {btBroadphaseProxy::DefaultFilter, hasColliders ? btBroadphaseProxy::AllFilter : 0};
}

}  // namespace

PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<Impl>()) {
    m_Impl->touching.reserve(64);
    m_Impl->touchingNow.reserve(64);
    m_Impl->newContacts.reserve(16);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
    if (auto* existing = runtime.GetSubsystem<PhysicsWorld>()) return *existing;
    return runtime.AddSubsystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const noexcept {
    return m_Impl->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m_Impl->gravity = gravity;
    // Bullet hands the new gravity to awake bodies only.
    for (Rigidbody* body : m_Impl->bodies) body->WakeUp();
    m_Impl->bullet->world.setGravity(ToBullet(gravity));
}

std::int64_t PhysicsWorld::stepCount() const noexcept {
    return m_Impl->steps;
}

void PhysicsWorld::FixedUpdate(float scaledDeltaTime) {
    Impl& s = *m_Impl;
    s.accumulator += scaledDeltaTime;
    // A frame time a rounding error short of the step still counts as one step.
    const double step = kFixedStep;
    const double due = step * (1.0 - 1e-4);
    int steps = 0;
    while (s.accumulator >= due) {
        if (steps == kMaxStepsPerTick) {
            s.accumulator = std::fmod(s.accumulator, step);
            break;
        }
        Step();
        s.accumulator -= step;
        ++steps;
    }
}

void PhysicsWorld::OnSceneUnloaded() {
    RecreateBulletWorld();
    m_Impl->accumulator = 0.0;
}

void PhysicsWorld::Step() {
    Impl& s = *m_Impl;
    for (Rigidbody* body : s.bodies) body->BeforeStep();
    for (Collider* collider : s.statics) collider->BeforeStep();
    s.bullet->world.stepSimulation(kFixedStep, 1, kFixedStep);
    ++s.steps;
    for (Rigidbody* body : s.bodies) body->AfterStep();
    CollectContacts();
    DeliverContacts();
}

void PhysicsWorld::CollectContacts() {
    Impl& s = *m_Impl;
    s.touchingNow.clear();
    btCollisionDispatcher& dispatcher = s.bullet->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold.getNumContacts();
        int deepest = -1;
        for (int p = 0; p < points; ++p) {
            const float distance = manifold.getContactPoint(p).getDistance();
            if (distance <= kContactDistance &&
                (deepest < 0 || distance < manifold.getContactPoint(deepest).getDistance())) {
                deepest = p;
            }
        }
        if (deepest < 0) continue;

        Component& ownerA = OwnerOf(*manifold.getBody0());
        Component& ownerB = OwnerOf(*manifold.getBody1());
        const std::uint64_t idA = ownerA.GetInstanceID();
        const std::uint64_t idB = ownerB.GetInstanceID();
        const Impl::PairKey key = idA < idB ? Impl::PairKey{idA, idB} : Impl::PairKey{idB, idA};
        // Compound shapes make one manifold per touching child: count the pair once.
        if (std::find(s.touchingNow.begin(), s.touchingNow.end(), key) != s.touchingNow.end()) continue;
        s.touchingNow.push_back(key);
        if (std::binary_search(s.touching.begin(), s.touching.end(), key)) continue;

        const btManifoldPoint& point = manifold.getContactPoint(deepest);
        const auto side = [](Component& owner, int childIndex) {
            Impl::Side out;
            out.object = &owner.gameObject();
            if (auto* body = dynamic_cast<Rigidbody*>(&owner)) {
                out.body = body;
                out.collider = body->ColliderAt(childIndex);
                out.velocity = body->m_VelocityBeforeStep;
            } else {
                out.collider = static_cast<Collider*>(&owner);
            }
            return out;
        };
        s.newContacts.push_back({side(ownerA, point.m_index0), side(ownerB, point.m_index1),
                                 ToEngine((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                                 ToEngine(point.m_normalWorldOnB)});
    }
    std::sort(s.touchingNow.begin(), s.touchingNow.end());
    std::swap(s.touching, s.touchingNow);
}

void PhysicsWorld::DeliverContacts() {
    // Handlers may destroy objects, disable colliders or deactivate anything: each side is checked
    // again just before its delivery, and the world itself is not iterated here.
    const auto live = [](const Impl::Side& side) {
        const GameObject* object = side.object.Get();
        const Collider* collider = side.collider.Get();
        return object != nullptr && object->activeInHierarchy() && collider != nullptr &&
               collider->isActiveAndEnabled();
    };
    const auto deliver = [&live](const Impl::Side& self, const Impl::Side& other,
                                 const Collision& collision) {
        if (!live(self) || !live(other)) return;
        GameObject& object = *self.object;
        const auto& components = object.components();
        const std::size_t count = components.size();  // not those a handler adds
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *components[i];
            if (c.IsDestroyed()) continue;
            if (!object.activeInHierarchy()) return;
            c.OnCollisionEnter(collision);
        }
    };

    Impl& s = *m_Impl;
    for (std::size_t i = 0; i < s.newContacts.size(); ++i) {
        const Impl::NewContact& contact = s.newContacts[i];
        deliver(contact.a, contact.b,
                Collision{contact.b.object, contact.b.collider, contact.b.body, contact.point,
                          contact.normalOnB, contact.b.velocity - contact.a.velocity});
        deliver(contact.b, contact.a,
                Collision{contact.a.object, contact.a.collider, contact.a.body, contact.point,
                          -contact.normalOnB, contact.a.velocity - contact.b.velocity});
    }
    s.newContacts.clear();
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    m_Impl->bodies.push_back(&body);
    InsertIntoBullet(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    EraseFromBullet(body);
    std::erase(m_Impl->bodies, &body);
}

void PhysicsWorld::AddStatic(Collider& collider) {
    m_Impl->statics.push_back(&collider);
    InsertStatic(m_Impl->bullet->world, *collider.m_Static);
}

void PhysicsWorld::RemoveStatic(Collider& collider) {
    m_Impl->bullet->world.removeCollisionObject(collider.m_Static.get());
    std::erase(m_Impl->statics, &collider);
}

void PhysicsWorld::EraseFromBullet(Rigidbody& body) {
    m_Impl->bullet->world.removeRigidBody(body.m_Body.get());
}

void PhysicsWorld::InsertIntoBullet(Rigidbody& body) {
    const Filter filter = FilterOf(*body.m_Body, !body.m_Colliders.empty());
    m_Impl->bullet->world.addRigidBody(body.m_Body.get(), filter.group, filter.mask);
}

void PhysicsWorld::RefileInBullet(Rigidbody& body) {
    Impl::Bullet& b = *m_Impl->bullet;
    btRigidBody& rigid = *body.m_Body;
    auto* proxy = static_cast<btDbvtProxy*>(rigid.getBroadphaseHandle());
    btOverlappingPairCache& pairs = *b.broadphase.getOverlappingPairCache();
    // Each pair's collision algorithm was chosen for the old shapes and filter.
    pairs.removeOverlappingPairsContainingProxy(proxy, &b.dispatcher);
    const Filter filter = FilterOf(rigid, !body.m_Colliders.empty());
    proxy->m_collisionFilterGroup = filter.group;
    proxy->m_collisionFilterMask = filter.mask;
    if (!rigid.isStaticOrKinematicObject()) b.world.KeepIntegrating(rigid);
    b.world.updateSingleAabb(&rigid);
    // The pairs an insertion would find: the new box against the others' broadphase volumes. The
    // cache applies the filters.
    const btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    const btCollisionObjectArray& objects = b.world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        auto* other = static_cast<btDbvtProxy*>(objects[i]->getBroadphaseHandle());
        if (other == nullptr || other == proxy || !Intersect(volume, other->leaf->volume)) continue;
        pairs.addOverlappingPair(proxy, other);
    }
}

void PhysicsWorld::RecreateBulletWorld() {
    Impl& s = *m_Impl;
    for (Rigidbody* body : s.bodies) EraseFromBullet(*body);
    for (Collider* collider : s.statics) s.bullet->world.removeCollisionObject(collider->m_Static.get());
    s.bullet.reset();  // the old world goes before the new one allocates
    s.bullet = std::make_unique<Impl::Bullet>(s.gravity);
    s.touching.clear();
    s.newContacts.clear();
    // Survivors of the scene switch carry on in the fresh world.
    for (Collider* collider : s.statics) InsertStatic(s.bullet->world, *collider->m_Static);
    for (Rigidbody* body : s.bodies) {
        InsertIntoBullet(*body);
        if (body->isKinematic()) body->m_Body->forceActivationState(DISABLE_DEACTIVATION);
    }
}

}  // namespace engine
