/*
 * Answers whether a touch would land on a button by casting at the centre of its screen rectangle
 * and looking at what is hit first.
 */
#include "app/ButtonReach.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/input/ButtonController.h"

namespace app {

bool IsReachableAtItsCentre(const game::ButtonController& button) {
    if (!button.isActiveAndEnabled()) return false;
    const auto* rect = engine::ComponentCast<const engine::RectTransform>(&button.transform());
    auto* events = engine::Runtime::Current().GetSubsystem<engine::EventSystem>();
    if (rect == nullptr || events == nullptr) return false;
    const engine::GameObject* hit = events->RaycastTop(rect->GetScreenRect().center());
    // Climbs from the hit object to the root, so a hit on a nested label counts; no hit leaves the
    // loop unentered.
    for (const engine::Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        if (t == &button.transform()) return true;
    }
    return false;
}

}  // namespace app
