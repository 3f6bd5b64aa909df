#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class GameObject;
class Transform;

// Turns this frame's pointers into UI events, in PreUpdate. Add one to the Runtime.
//
// Pointers: with Input::touchSupported() every touch is a pointer (its finger id); otherwise
// the mouse is one pointer (id -1, button 0). Each frame every pointer is raycast against the
// UI: the hit is the top-most enabled graphic with raycastTarget on an active object whose
// rectangle contains the point, skipping subtrees under a CanvasGroup that does not block
// raycasts and under a disabled nested canvas. Root canvases are tried from the top sorting
// order down; within one, later in depth-first order (children after parents, later siblings
// after earlier ones) is on top.
//
// Targets: a component takes an event by inheriting its handler interface (IPointerDownHandler,
// IPointerUpHandler, IPointerClickHandler, IPointerEnterHandler, IPointerExitHandler); Component
// has no pointer hooks of its own, so a handler without its interface does not compile. An event
// goes to the nearest object, from the hit upwards, that has an enabled component taking it, and
// there to every such component, so a button's label or icon forwards to the button. Inactive or
// destroyed objects and disabled components receive nothing, also when that happens in the middle
// of a dispatch. An object that is inactive at the start of a frame loses its press and hover:
// switching it back on before the release gives it no up and no click.
//
// Sequence for one pointer:
//   hover   the object taking enter/exit under the pointer changes: exit to the old one, then
//           enter to the new one. The mouse hovers all the time; a finger enters on press and
//           exits on release, and while held it enters and leaves as it moves;
//   press   enter (as above), then down to the pressed object: the nearest taker of down, else
//           of click, else of up; it is remembered as pointerPress;
//   release up to the pressed object wherever the pointer is; then click to it, if it is still
//           active and the nearest click taker under the pointer; then, for a finger, exit.
//   cancel  a cancelled touch, or one that vanished without ending: up, no click, exit.
class EventSystem final : public Subsystem {
public:
    EventSystem();

    void PreUpdate() override;
    void LateUpdate(float deltaTime) override;

    // The top-most raycast target under a screen point; null over nothing.
    [[nodiscard]] GameObject* RaycastTop(Vector2 screenPosition);
    // Whether the pointer (a finger id, or the mouse's -1) was over a raycast target this frame.
    [[nodiscard]] bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId) const;

private:
    struct Pointer {
        bool inUse = false;
        bool pressed = false;
        bool seen = false;
        PointerEventData data;
        Ref<GameObject> hit;
    };

    void ProcessMouse();
    void ProcessTouches();
    [[nodiscard]] Pointer* Find(int pointerId);
    [[nodiscard]] Pointer* Acquire(int pointerId);
    void Track(Pointer& pointer, Vector2 position, Vector2 delta);
    void Hover(Pointer& pointer, GameObject* over);
    void Press(Pointer& pointer);
    void Release(Pointer& pointer, bool allowClick);
    // Up without a click, exit, and the pointer is forgotten.
    void Cancel(Pointer& pointer);
    template <class Handler>
    void Deliver(GameObject& target, void (Handler::*method)(const PointerEventData&),
                 const PointerEventData& data);
    void Visit(Transform& node, Vector2 screenPosition, const Camera* camera, bool blocked,
               GameObject*& hit) const;

    std::array<Pointer, Input::kMaxTouches + 1> m_Pointers{};
    // Reused every frame so that steady play allocates nothing.
    std::vector<Canvas*> m_Canvases;
    std::vector<Ref<Component>> m_Receivers;
};

}  // namespace engine
