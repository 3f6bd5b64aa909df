/*
 * Builds the table as one tagged root object that carries the collider, with a top and four legs
 * as drawn children. RegisterTableModel stores the recipe under the table's name, and BuildTable
 * runs when the template is instantiated.
 */
#include "content/TableModel.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Bottle.h"

namespace content {
namespace {

constexpr float kTopThickness = 0.05f;
constexpr float kLegWidth = 0.07f;
constexpr float kLegInset = 0.08f;
constexpr engine::Color kTopColor{0.62f, 0.40f, 0.22f, 1.0f};
constexpr engine::Color kLegColor{0.45f, 0.28f, 0.15f, 1.0f};

// Visible parts are children so that the table's own collider stays the only shape it has.
void AddPart(engine::Transform& table, const char* name, const engine::Mesh& mesh, const engine::Vector3& at,
             const engine::Color& color) {
    engine::GameObject& part = engine::Runtime::Current().CreateGameObject(name, &table);
    part.transform().SetLocalPosition(at);
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(engine::Material{.color = color, .texture = {}, .unlit = false});
}

}  // namespace

engine::GameObject& BuildTable(engine::Transform* parent) {
    engine::GameObject& table = engine::Runtime::Current().CreateGameObject(kTableTemplateName, parent);
    // The bottles judge their landings by this tag.
    table.SetTag(game::Bottle::kGroundTag);
    auto& box = table.AddComponent<engine::BoxCollider>();
    box.SetSize(kTableSize);
    // The box is raised by half the table's height, as the root's origin lies at floor level,
    // between the feet.
    box.SetCenter({0.0f, kTableTopHeight * 0.5f, 0.0f});

    // Centred half its thickness below the table's height, so that its upper face lies exactly at
    // that height.
    AddPart(table.transform(), "Top", engine::Mesh::Box({kTableSize.x, kTopThickness, kTableSize.z}),
            {0.0f, kTableTopHeight - kTopThickness * 0.5f, 0.0f}, kTopColor);
    // The legs end at the underside of the top and do not run into it.
    const float legHeight = kTableTopHeight - kTopThickness;
    const engine::Mesh leg = engine::Mesh::Box({kLegWidth, legHeight, kLegWidth});
    // The inset is measured to the leg's centre: 0.08 less half of 0.07 leaves 0.045 between the
    // table's edge and the leg's outer face.
    const float x = kTableSize.x * 0.5f - kLegInset;
    const float z = kTableSize.z * 0.5f - kLegInset;
    for (const engine::Vector3 corner : {engine::Vector3(-x, 0.0f, -z), engine::Vector3(x, 0.0f, -z),
                                         engine::Vector3(-x, 0.0f, z), engine::Vector3(x, 0.0f, z)}) {
        // The corners are at floor level; lifting each leg by half its height stands it on the
        // floor.
        AddPart(table.transform(), "Leg", leg, corner + engine::Vector3(0.0f, legHeight * 0.5f, 0.0f),
                kLegColor);
    }
    return table;
}

void RegisterTableModel() {
    engine::Resources::Register(
        kTableTemplateName,
        engine::ObjectTemplate(kTableTemplateName, [](engine::Transform* parent) -> engine::GameObject& {
            return BuildTable(parent);
        }));
}

}  // namespace content
