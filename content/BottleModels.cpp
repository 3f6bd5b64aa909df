#include "content/BottleModels.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Bottle.h"

namespace content {
namespace {

// The cap's share of the height; the body takes the rest.
constexpr float kCapShare = 0.15f;
constexpr float kCapRadiusShare = 0.5f;
// The water stands this high in the body; the water inside is narrower so that the clear body
// shows around it.
constexpr float kWaterFill = 0.5f;
constexpr float kWaterRadiusShare = 0.85f;
constexpr engine::Color kBodyColor{0.70f, 0.88f, 1.00f, 0.40f};
constexpr engine::Color kCapColor{0.15f, 0.35f, 0.85f, 1.0f};
constexpr engine::Color kWaterColor{0.20f, 0.55f, 0.95f, 1.0f};

// Every bottle of a kind shares its meshes, so the renderer uploads them once.
struct BottleMeshes {
    engine::Mesh body;
    engine::Mesh cap;
    engine::Mesh water;
};

BottleMeshes MakeMeshes(float height, float radius) {
    const float capHeight = height * kCapShare;
    const float bodyHeight = height - capHeight;
    return {engine::Mesh::Cylinder(radius, bodyHeight),
            engine::Mesh::Cylinder(radius * kCapRadiusShare, capHeight),
            engine::Mesh::Cylinder(radius * kWaterRadiusShare, bodyHeight * kWaterFill)};
}

// Drawn parts are children so that the bottle's collider and mass stay as they are.
void AddPart(engine::Transform& parent, const char* name, const engine::Mesh& mesh, const engine::Vector3& at,
             const engine::Color& color) {
    engine::GameObject& part = engine::Runtime::Current().CreateGameObject(name, &parent);
    part.transform().SetLocalPosition(at);
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(engine::Material{.color = color, .texture = {}, .unlit = false});
}

engine::GameObject& BuildBottle(engine::Transform* parent, float height, float radius,
                                const BottleMeshes& meshes) {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject& bottle = runtime.CreateGameObject("Bottle", parent);
    // Standing on the parent's origin, which the scene puts on the table top.
    bottle.transform().SetLocalPosition({0.0f, height * 0.5f, 0.0f});
    auto& shape = bottle.AddComponent<engine::CylinderCollider>();
    shape.SetRadius(radius);
    shape.SetHeight(height);
    bottle.AddComponent<engine::Rigidbody>().SetMass(kBottleMass);
    bottle.AddComponent<game::Bottle>();

    // The cap end: a bottle put on its cap rests this far above the table.
    engine::GameObject& top = runtime.CreateGameObject("Top", &bottle.transform());
    top.transform().SetLocalPosition({0.0f, height * 0.5f, 0.0f});
    // On the waist at the origin's height: the carry pose subtracts the grip's local offset without
    // turning it, which only a grip level with the origin survives whichever way up the bottle is.
    runtime.CreateGameObject("Grip", &bottle.transform()).transform().SetLocalPosition({radius, 0.0f, 0.0f});

    // The drawn parts come after the two markers, which the controller finds by index.
    const float capHeight = height * kCapShare;
    const float bodyHeight = height - capHeight;
    const float waterHeight = bodyHeight * kWaterFill;
    AddPart(top.transform(), "Cap", meshes.cap, {0.0f, -capHeight * 0.5f, 0.0f}, kCapColor);
    AddPart(bottle.transform(), "Water", meshes.water, {0.0f, -height * 0.5f + waterHeight * 0.5f, 0.0f},
            kWaterColor);
    AddPart(bottle.transform(), "Body", meshes.body, {0.0f, -height * 0.5f + bodyHeight * 0.5f, 0.0f},
            kBodyColor);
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
