#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Inherited by a component that takes pointer-up events: the pointer that pressed it coming up, wherever that
// happens. The override also overrides Component's hook of the same name; see EventSystem for how targets are
// chosen.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;

protected:
    IPointerUpHandler() = default;
    IPointerUpHandler(const IPointerUpHandler&) = default;
    IPointerUpHandler& operator=(const IPointerUpHandler&) = default;
    ~IPointerUpHandler() = default;
};

}  // namespace engine
