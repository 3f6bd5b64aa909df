#include "content/BottleModels.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Bottle.h"

namespace content {
namespace {

engine::GameObject& BuildBottle(engine::Transform* parent, float height, float radius) {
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
    runtime.CreateGameObject("Top", &bottle.transform())
        .transform()
        .SetLocalPosition({0.0f, height * 0.5f, 0.0f});
    // On the waist at the origin's height: the carry pose subtracts the grip's local offset without
    // turning it, which only a grip level with the origin survives whichever way up the bottle is.
    runtime.CreateGameObject("Grip", &bottle.transform()).transform().SetLocalPosition({radius, 0.0f, 0.0f});
    return bottle;
}

void RegisterBottle(const char* name, float height, float radius) {
    engine::Resources::Register(
        name,
        engine::ObjectTemplate(name, [height, radius](engine::Transform* parent) -> engine::GameObject& {
            return BuildBottle(parent, height, radius);
        }));
}

}  // namespace

void RegisterBottleModels() {
    RegisterBottle(kSmallBottleModelName, kSmallBottleHeight, kSmallBottleRadius);
    RegisterBottle(kLargeBottleModelName, kLargeBottleHeight, kLargeBottleRadius);
}

}  // namespace content
