#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// What one object learns when a contact with another begins. Every field describes the other
// side, as seen from the object that receives it.
struct Collision {
    Ref<GameObject> gameObject;  // the other object
    Ref<Collider> collider;      // the other object's collider that was touched
    Ref<Rigidbody> rigidbody;    // the other object's rigidbody; null for a static collider
    Vector3 point{0.0f};         // a contact point, in world space
    Vector3 normal{0.0f};        // unit length, from the other object towards this one
    // The other object's velocity minus this one's, just before the step that found the contact.
    Vector3 relativeVelocity{0.0f};
};

}  // namespace engine
