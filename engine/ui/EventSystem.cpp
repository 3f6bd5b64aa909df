/*
 * Turns mouse or touch state into enter, exit, down, up and click calls on UI components.
 * PreUpdate refreshes the canvases, drops press and hover targets that are no longer active, then
 * feeds either the touches or the mouse through the pointer slots. For each pointer, Track stores
 * the position and raycast hit first; Hover, Press and Release then read that hit, search upwards
 * for a taker and hand it to Deliver. Targets are kept as Refs and checked again between calls,
 * since a handler may switch objects off.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

GameObject* Live(const Ref<GameObject>& ref) {
    GameObject* object = ref.Get();
    return object != nullptr && object->activeInHierarchy() ? object : nullptr;
}

// The nearest object at or above `from` with an enabled component that is one of the handlers.
template <class... Handlers>
GameObject* FindTaker(GameObject* from) {
    for (Transform* t = from != nullptr ? &from->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject& object = t->gameObject();
        // An inactive object ends the search with no taker; it is not skipped in favour of an
        // ancestor.
        if (!object.activeInHierarchy()) return nullptr;
        for (const auto& c : object.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if ((... || (ComponentCast<Handlers>(c.get()) != nullptr))) return &object;
        }
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() {
    m_Canvases.reserve(8);
    m_Receivers.reserve(8);
}

void EventSystem::PreUpdate() {
    Canvas::RefreshAll();
    // An object switched off since the last frame loses its press and hover for good: turning it
    // back on before the release must not produce a click.
    for (Pointer& p : m_Pointers) {
        if (!p.inUse) continue;
        // Only the reference is dropped; pressed stays set, so the later Release still runs but
        // finds nobody to send up or click to.
        if (Live(p.data.pointerPress) == nullptr) p.data.pointerPress = nullptr;
        if (Live(p.data.pointerEnter) == nullptr) p.data.pointerEnter = nullptr;
    }
    if (Input::touchSupported()) {
        if (Pointer* mouse = Find(PointerEventData::kMousePointerId)) Cancel(*mouse);
        ProcessTouches();
    } else {
        for (Pointer& p : m_Pointers) {
            if (p.inUse && p.data.pointerId != PointerEventData::kMousePointerId) Cancel(p);
        }
        ProcessMouse();
    }
}

void EventSystem::LateUpdate(float /*deltaTime*/) {
    Canvas::RefreshAll();  // cameras moved in Update; the renderer draws what is laid out now
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& p : m_Pointers) {
        if (p.inUse && p.data.pointerId == pointerId) return &p;
    }
    return nullptr;
}

// Returns the slot already held by this id, or else resets the first free one, so no state of an
// earlier pointer carries over. Null means every slot is taken, and both callers then skip the
// pointer.
EventSystem::Pointer* EventSystem::Acquire(int pointerId) {
    if (Pointer* p = Find(pointerId)) return p;
    for (Pointer& p : m_Pointers) {
        if (p.inUse) continue;
        p = Pointer{};
        p.inUse = true;
        p.data.pointerId = pointerId;
        return &p;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const Pointer& p : m_Pointers) {
        if (p.inUse && p.data.pointerId == pointerId) return Live(p.hit) != nullptr;
    }
    return false;
}

void EventSystem::Track(Pointer& pointer, Vector2 position, Vector2 delta) {
    pointer.data.position = position;
    pointer.data.delta = delta;
    pointer.hit = RaycastTop(position);
}

void EventSystem::ProcessMouse() {
    const bool fresh = Find(PointerEventData::kMousePointerId) == nullptr;
    Pointer* p = Acquire(PointerEventData::kMousePointerId);
    if (p == nullptr) return;
    const Vector2 position = Input::mousePosition();
    // The delta is worked out before Track overwrites the stored position: from (100, 50) to (104,
    // 47) it is (4, -3). A new pointer has no earlier position, so it starts at zero.
    Track(*p, position, fresh ? Vector2(0.0f) : position - p->data.position);
    if (Input::GetMouseButtonDown(0)) {
        Hover(*p, Live(p->hit));
        Press(*p);
    } else if (Input::GetMouseButtonUp(0)) {
        // Up and click go out before hover is brought up to date, and the hit is then checked
        // again because those handlers may have switched it off.
        Release(*p, true);
        Hover(*p, Live(p->hit));
    } else {
        Hover(*p, Live(p->hit));
    }
}

void EventSystem::ProcessTouches() {
    for (Pointer& p : m_Pointers) p.seen = false;
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        Pointer* p = Find(touch.fingerId);
        if (touch.phase == TouchPhase::Began && p != nullptr) {
            Cancel(*p);  // the old touch's end never arrived
            p = nullptr;
        }
        if (p == nullptr) {
            if (ending) continue;  // ended before we ever saw it
            p = Acquire(touch.fingerId);
            if (p == nullptr) continue;
        }
        p->seen = true;
        // Also done for a touch that has ended, so that up handlers see the final position and the
        // click test uses the object under it.
        Track(*p, touch.position, touch.deltaPosition);
        switch (touch.phase) {
            case TouchPhase::Began:
                Hover(*p, Live(p->hit));
                Press(*p);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Hover(*p, Live(p->hit));
                break;
            case TouchPhase::Ended:
                Release(*p, true);
                Hover(*p, nullptr);
                *p = Pointer{};
                break;
            case TouchPhase::Canceled:
                Cancel(*p);
                break;
        }
    }
    for (Pointer& p : m_Pointers) {
        if (p.inUse && !p.seen && p.data.pointerId != PointerEventData::kMousePointerId) Cancel(p);
    }
}

void EventSystem::Hover(Pointer& pointer, GameObject* over) {
    GameObject* target = FindTaker<IPointerEnterHandler, IPointerExitHandler>(over);
    GameObject* old = pointer.data.pointerEnter.Get();
    if (target == old) return;
    if (old != nullptr && old->activeInHierarchy())
        Deliver(*old, &IPointerExitHandler::OnPointerExit, pointer.data);
    // Set between the two calls: exit handlers still read the old object in pointerEnter, enter
    // handlers the new one.
    pointer.data.pointerEnter = target;
    if (GameObject* entered = Live(pointer.data.pointerEnter)) {
        Deliver(*entered, &IPointerEnterHandler::OnPointerEnter, pointer.data);
    }
}

void EventSystem::Press(Pointer& pointer) {
    if (pointer.pressed) Release(pointer, false);
    pointer.pressed = true;
    pointer.data.pressPosition = pointer.data.position;
    GameObject* over = Live(pointer.hit);
    GameObject* target = FindTaker<IPointerDownHandler>(over);
    if (target == nullptr) target = FindTaker<IPointerClickHandler>(over);
    if (target == nullptr) target = FindTaker<IPointerUpHandler>(over);
    pointer.data.pointerPress = target;
    // The target may have been chosen for click or up alone; Deliver then finds no down receiver
    // and nothing is called.
    if (target != nullptr) Deliver(*target, &IPointerDownHandler::OnPointerDown, pointer.data);
}

void EventSystem::Release(Pointer& pointer, bool allowClick) {
    if (!pointer.pressed) return;
    pointer.pressed = false;
    // Settled before the up handlers run, so changes they make to the hierarchy do not alter who
    // is under the pointer. It is later compared by address and not dereferenced.
    GameObject* clickTaker = allowClick ? FindTaker<IPointerClickHandler>(Live(pointer.hit)) : nullptr;
    if (GameObject* pressed = Live(pointer.data.pointerPress)) {
        Deliver(*pressed, &IPointerUpHandler::OnPointerUp, pointer.data);
    }
    // The up handlers may have switched the pressed object off.
    if (GameObject* pressed = Live(pointer.data.pointerPress); pressed != nullptr && pressed == clickTaker) {
        Deliver(*pressed, &IPointerClickHandler::OnPointerClick, pointer.data);
    }
    // Cleared last, so up and click handlers can still read the pressed object from the event.
    pointer.data.pointerPress = nullptr;
}

void EventSystem::Cancel(Pointer& pointer) {
    Release(pointer, false);
    Hover(pointer, nullptr);
    pointer = Pointer{};
}

template <class Handler>
void EventSystem::Deliver(GameObject& target, void (Handler::*method)(const PointerEventData&),
                          const PointerEventData& data) {
    // Collected first: a handler may add or destroy components, or switch the object off.
    m_Receivers.clear();
    // The receiver buffer is shared by every dispatch, so one must finish before the next begins.
    for (const auto& c : target.components()) {
        if (c->isActiveAndEnabled() && ComponentCast<Handler>(c.get()) != nullptr)
            m_Receivers.emplace_back(c.get());
    }
    for (const Ref<Component>& receiver : m_Receivers) {
        Component* c = receiver.Get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        (ComponentCast<Handler>(c)->*method)(data);
    }
}

GameObject* EventSystem::RaycastTop(Vector2 screenPosition) {
    Canvas::GetRootCanvasesTopFirst(m_Canvases);
    for (Canvas* canvas : m_Canvases) {
        GameObject* hit = nullptr;
        Visit(canvas->transform(), screenPosition, canvas->eventCamera(), false, hit);
        if (hit != nullptr) return hit;
    }
    return nullptr;
}

void EventSystem::Visit(Transform& node, Vector2 screenPosition, const Camera* camera, bool blocked,
                        GameObject*& hit) const {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    // Acted on after the whole component list is read, because a CanvasGroup listed after the
    // graphic still has to block it.
    bool target = false;
    for (const auto& c : object.components()) {
        if (const auto* nested = ComponentCast<const Canvas>(c.get());
            nested != nullptr && !nested->isActiveAndEnabled()) {
            return;  // a switched-off canvas hides its whole tree
        }
        if (const auto* group = ComponentCast<const CanvasGroup>(c.get());
            group != nullptr && group->isActiveAndEnabled()) {
            // Below a group with blocksRaycasts off, blocked arrives true: a plain group keeps it
            // true, while one that ignores its parents and blocks raycasts sets it back to false.
            blocked =
                group->ignoreParentGroups() ? !group->blocksRaycasts() : blocked || !group->blocksRaycasts();
        }
        if (const auto* graphic = ComponentCast<const Graphic>(c.get());
            graphic != nullptr && graphic->isActiveAndEnabled() && graphic->raycastTarget()) {
            target = true;
        }
    }
    // Being blocked or missing the rectangle rules out this object alone. The walk goes on, since
    // a child's group may ignore its parents and a child may lie outside this rectangle.
    if (target && !blocked) {
        const auto* rect = ComponentCast<const RectTransform>(&node);
        if (rect != nullptr &&
            RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPosition, camera)) {
            // Later visits overwrite earlier ones: a panel, then its first button, then an
            // overlapping second button leaves the second as the hit.
            hit = &object;
        }
    }
    for (Transform* child : node.children()) Visit(*child, screenPosition, camera, blocked, hit);
}

}  // namespace engine
