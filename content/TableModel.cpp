#include "content/TableModel.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/Bottle.h"

namespace content {

engine::GameObject& BuildTable(engine::Transform* parent) {
    engine::GameObject& table = engine::Runtime::Current().CreateGameObject(kTableTemplateName, parent);
    // The bottles judge their landings by this tag.
    table.SetTag(game::Bottle::kGroundTag);
    auto& box = table.AddComponent<engine::BoxCollider>();
    box.SetSize(kTableSize);
    box.SetCenter({0.0f, kTableTopHeight * 0.5f, 0.0f});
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
