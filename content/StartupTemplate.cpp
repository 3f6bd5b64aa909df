#include "content/StartupTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/Startup.h"

namespace content {

void RegisterStartupTemplate() {
    engine::Resources::Register(
        game::Startup::kTemplateName,
        engine::ObjectTemplate(
            game::Startup::kTemplateName, [](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::Runtime::Current().CreateGameObject("Startup", parent);
                root.AddComponent<game::Startup>().m_IsDontDestory = true;
                // On the root: only a root object can be kept across scenes.
                root.AddComponent<game::SaveDataManager>().m_IsDontDestory = true;
                return root;
            }));
}

}  // namespace content
