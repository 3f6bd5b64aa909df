#include "content/BottleModels.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Bottle.h"
#include "game/battle/BottleWater.h"

namespace content {
namespace {

// The cap's share of the height; the body takes the rest.
constexpr float kCapShare = 0.15f;
constexpr float kCapRadiusShare = 0.5f;
// The water inside is narrower so that the clear body shows around it.
constexpr float kWaterRadiusShare = 0.85f;
constexpr int kHullSegments = 24;
constexpr engine::Color kBodyColor{0.70f, 0.88f, 1.00f, 0.40f};
constexpr engine::Color kCapColor{0.15f, 0.35f, 0.85f, 1.0f};
constexpr engine::Color kWaterColor{0.20f, 0.55f, 0.95f, 1.0f};

// A bottle lying on a table comes to rest within a second or so instead of rolling on.
constexpr float kBottleDrag = 0.1f;
constexpr float kBottleAngularDrag = 0.3f;
constexpr float kBottleRollingFriction = 0.002f;

// Every bottle of a kind shares its meshes and hull, so the renderer uploads them once.
struct BottleMeshes {
    engine::Mesh body;
    engine::Mesh cap;
    engine::Mesh water;  // one unit tall: the water component scales it to the fill
    std::vector<engine::Vector3> hull;
};

// Body and cap as one hull around the centre of mass: rings at the base, at the shoulder and at
// the top of the cap.
std::vector<engine::Vector3> HullPoints(float height, float radius) {
    const float base = -BottleCentreOfMassHeight(height);
    const float shoulder = base + height * (1.0f - kCapShare);
    const float top = base + height;
    std::vector<engine::Vector3> points;
    for (int i = 0; i < kHullSegments; ++i) {
        const float angle = 2.0f * engine::Mathf::PI * float(i) / float(kHullSegments);
        const float x = std::cos(angle);
        const float z = std::sin(angle);
        points.emplace_back(x * radius, base, z * radius);
        points.emplace_back(x * radius, shoulder, z * radius);
        points.emplace_back(x * radius * kCapRadiusShare, top, z * radius * kCapRadiusShare);
    }
    return points;
}

BottleMeshes MakeMeshes(float height, float radius) {
    const float capHeight = height * kCapShare;
    const float bodyHeight = height - capHeight;
    return {engine::Mesh::Cylinder(radius, bodyHeight),
            engine::Mesh::Cylinder(radius * kCapRadiusShare, capHeight),
            engine::Mesh::Cylinder(radius * kWaterRadiusShare, 1.0f), HullPoints(height, radius)};
}

// Drawn parts are children so that the bottle's collider and mass stay as they are.
engine::GameObject& AddPart(engine::Transform& parent, const char* name, const engine::Mesh& mesh,
                            const engine::Vector3& at, const engine::Color& color) {
    engine::GameObject& part = engine::Runtime::Current().CreateGameObject(name, &parent);
    part.transform().SetLocalPosition(at);
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(engine::Material{.color = color, .texture = {}, .unlit = false});
    return part;
}

engine::GameObject& BuildBottle(engine::Transform* parent, float height, float radius,
                                const BottleMeshes& meshes) {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject& bottle = runtime.CreateGameObject("Bottle", parent);
    const float centre = BottleCentreOfMassHeight(height);
    // Standing on the parent's origin, which the scene puts on the table top.
    bottle.transform().SetLocalPosition({0.0f, centre, 0.0f});
    bottle.AddComponent<engine::ConvexHullCollider>().SetPoints(meshes.hull);
    auto& body = bottle.AddComponent<engine::Rigidbody>();
    body.SetMass(kBottleMass);
    body.SetDrag(kBottleDrag);
    body.SetAngularDrag(kBottleAngularDrag);
    body.SetRollingFriction(kBottleRollingFriction);
    bottle.AddComponent<game::Bottle>();

    // The cap end: a bottle put on its cap rests this far above the table.
    engine::GameObject& top = runtime.CreateGameObject("Top", &bottle.transform());
    top.transform().SetLocalPosition({0.0f, height - centre, 0.0f});
    // On the waist at the origin's height: the carry pose subtracts the grip's local offset without
    // turning it, which only a grip level with the origin survives whichever way up the bottle is.
    runtime.CreateGameObject("Grip", &bottle.transform()).transform().SetLocalPosition({radius, 0.0f, 0.0f});

    // The drawn parts come after the two markers, which the controller finds by index.
    const float capHeight = height * kCapShare;
    const float bodyHeight = height - capHeight;
    AddPart(top.transform(), "Cap", meshes.cap, {0.0f, -capHeight * 0.5f, 0.0f}, kCapColor);
    engine::GameObject& water =
        AddPart(bottle.transform(), "Water", meshes.water, {0.0f, -centre, 0.0f}, kWaterColor);
    auto& fill = water.AddComponent<game::BottleWater>();
    fill.m_BodyLength = bodyHeight;
    fill.m_BodyBottom = -centre;
    AddPart(bottle.transform(), "Body", meshes.body, {0.0f, -centre + bodyHeight * 0.5f, 0.0f}, kBodyColor);
    return bottle;
}

void RegisterBottle(const char* name, float height, float radius) {
    engine::Resources::Register(name,
                                engine::ObjectTemplate(name,
                                                       [height, radius, meshes = MakeMeshes(height, radius)](
                                                           engine::Transform* parent) -> engine::GameObject& {
                                                           return BuildBottle(parent, height, radius, meshes);
                                                       }));
}

}  // namespace

void RegisterBottleModels() {
    RegisterBottle(kSmallBottleModelName, kSmallBottleHeight, kSmallBottleRadius);
    RegisterBottle(kLargeBottleModelName, kLargeBottleHeight, kLargeBottleRadius);
}

}  // namespace content
