/*
 * Passes the body's collisions with the ground on to the action's subscribers.
 */
#include "game/battle/Bottle.h"

#include "engine/core/GameObject.h"

namespace game {

void Bottle::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    if (other == nullptr || !other->CompareTag(kGroundTag)) return;
    // Bounces are reported too; BottleController::OnGroundContact judges only a flight's first
    // contact.
    OnGroundContactAction.Invoke(collision);
}

}  // namespace game
