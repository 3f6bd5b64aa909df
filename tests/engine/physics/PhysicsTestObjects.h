#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

// A static 4 x 1 x 4 table whose top is at y = 0, unless moved.
inline engine::GameObject& MakeTable(engine::Runtime& runtime, const engine::Vector3& top = {0, 0, 0}) {
    engine::GameObject& table = runtime.CreateGameObject("table");
    table.SetTag("Ground");
    table.transform().SetPosition(top - engine::Vector3(0, 0.5f, 0));
    table.AddComponent<engine::BoxCollider>().SetSize({4, 1, 4});
    return table;
}

// A dynamic 1 m cube of 1 kg.
inline engine::GameObject& MakeBox(engine::Runtime& runtime, const engine::Vector3& position,
                                   const char* name = "box") {
    engine::GameObject& box = runtime.CreateGameObject(name);
    box.transform().SetPosition(position);
    box.AddComponent<engine::BoxCollider>();
    box.AddComponent<engine::Rigidbody>();
    return box;
}

}  // namespace physics_test
