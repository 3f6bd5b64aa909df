/*
 * Gives the room its physical bounds: five box colliders, one floor and four walls, each on an
 * object of its own in the current runtime, with nothing to draw.
 */
#include "content/RoomModel.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace content {

namespace {
constexpr float kRoomSlabThickness = 0.5f;
}  // namespace

void BuildRoomColliders() {
    engine::Runtime& runtime = engine::Runtime::Current();
    // 2 * 2.6 + 2 * 0.5 = 6.2: the slabs reach the outer faces of the walls beside them, which
    // leaves no gap at the corners.
    const float span = 2.0f * kRoomWallDistance + 2.0f * kRoomSlabThickness;
    // Moving a centre outwards by half the thickness puts the inner face on the room's boundary: a
    // wall centred at 2.85 starts at 2.6.
    const float half = kRoomSlabThickness * 0.5f;
    const struct {
        const char* name;
        engine::Vector3 centre;
        engine::Vector3 size;
    } slabs[] = {
        {"FloorCollider", {0.0f, -half, 0.0f}, {span, kRoomSlabThickness, span}},
        {"WallCollider",
         {0.0f, kRoomWallHeight * 0.5f, kRoomWallDistance + half},
         {span, kRoomWallHeight, kRoomSlabThickness}},
        {"WallCollider",
         {0.0f, kRoomWallHeight * 0.5f, -kRoomWallDistance - half},
         {span, kRoomWallHeight, kRoomSlabThickness}},
        {"WallCollider",
         {kRoomWallDistance + half, kRoomWallHeight * 0.5f, 0.0f},
         {kRoomSlabThickness, kRoomWallHeight, span}},
        {"WallCollider",
         {-kRoomWallDistance - half, kRoomWallHeight * 0.5f, 0.0f},
         {kRoomSlabThickness, kRoomWallHeight, span}},
    };
    for (const auto& slab : slabs) {
        engine::GameObject& object = runtime.CreateGameObject(slab.name);
        object.transform().SetPosition(slab.centre);
        object.AddComponent<engine::BoxCollider>().SetSize(slab.size);
    }
}

}  // namespace content
