/*
 * Creates UI objects in the current Runtime through a few layered steps: one makes a GameObject
 * with a RectTransform, others lay that rectangle out, and the rest add an image or a canvas to
 * the object. The creating functions return references, so one object's transform can serve as the
 * parent of the next. No state is kept here between calls.
 */
#include "content/UiBuilder.h"

#include <utility>

#include "content/SpriteLibrary.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

constexpr engine::Vector2 kReferenceResolution{1080.0f, 1920.0f};

}  // namespace

engine::GameObject& CreateUiObject(std::string name, engine::Transform* parent) {
    return engine::Runtime::Current().CreateGameObject<engine::RectTransform>(std::move(name), parent);
}

engine::GameObject& CreateUiObject(std::string name, engine::Transform& parent) {
    return CreateUiObject(std::move(name), &parent);
}

engine::RectTransform& RectOf(engine::GameObject& object) {
    // The cast is unchecked, so the object must own a RectTransform, as those made by
    // CreateUiObject do.
    return static_cast<engine::RectTransform&>(object.transform());
}

void Stretch(engine::RectTransform& rect) {
    // With the anchors on the parent's opposite corners, the size delta is a difference from the
    // parent's size, so zero fills it exactly.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

void Pin(engine::RectTransform& rect, engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
         engine::Vector2 size) {
    // Equal anchors span nothing, so here the size delta is the rectangle's own size, unlike in
    // Stretch.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

engine::GameObject& CreatePinned(std::string name, engine::Transform& parent, engine::Vector2 anchor,
                                 engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& object = CreateUiObject(std::move(name), parent);
    Pin(RectOf(object), anchor, pivot, position, size);
    return object;
}

engine::Image& AddPicture(engine::GameObject& object, const engine::Sprite& sprite,
                          const engine::Color& color) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

engine::Image& AddPicture(engine::GameObject& object, std::string_view spriteName) {
    // Only the sprite is passed on, which leaves the colour at its default.
    return AddPicture(object, SpriteLibrary::Find(spriteName));
}

engine::Canvas& CreatePortraitCanvas(std::string name) {
    engine::GameObject& object = CreateUiObject(std::move(name), nullptr);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetScaleMode(engine::Canvas::ScaleMode::ScaleWithShortSide);
    canvas.SetReferenceResolution(kReferenceResolution);
    return canvas;
}

}  // namespace content
