#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"

namespace game {

// Sits on the bottle's body and tells its controller when the bottle touches the ground. Only
// objects tagged "Ground" count; the bottle knocking into anything else is none of the
// controller's business.
class Bottle final : public engine::Behaviour {
public:
    static constexpr const char* kGroundTag = "Ground";

    engine::Action<const engine::Collision&> OnGroundContactAction;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
