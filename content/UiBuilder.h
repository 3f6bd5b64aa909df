#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Sprite.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

// The few steps every screen's UI is built from, in the current Runtime.
namespace content {

// A UI object (its transform a RectTransform) under the parent; without one, at the top level.
engine::GameObject& CreateUiObject(std::string name, engine::Transform* parent);
engine::GameObject& CreateUiObject(std::string name, engine::Transform& parent);
[[nodiscard]] engine::RectTransform& RectOf(engine::GameObject& object);

// Fills its parent.
void Stretch(engine::RectTransform& rect);

// Pins a rectangle to one point of its parent, placed by its own pivot.
void Pin(engine::RectTransform& rect, engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
         engine::Vector2 size);
// A new UI object so pinned.
engine::GameObject& CreatePinned(std::string name, engine::Transform& parent, engine::Vector2 anchor,
                                 engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);

// A picture that never takes a press, so that touches reach what is meant to be hit; without a
// sprite, a plain block of its colour.
engine::Image& AddPicture(engine::GameObject& object, const engine::Sprite& sprite = {},
                          const engine::Color& color = {});
// The same with the sprite registered under the name.
engine::Image& AddPicture(engine::GameObject& object, std::string_view spriteName);

// A top-level canvas laid out in units of the 1080 x 1920 portrait reference, its widgets keeping
// their size against the phone's short side, so that a turned phone still fits them.
engine::Canvas& CreatePortraitCanvas(std::string name);

}  // namespace content
