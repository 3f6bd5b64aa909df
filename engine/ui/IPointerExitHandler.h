#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Inherited by a component that takes pointer-exit events: a pointer leaving it. The override also
// overrides Component's hook of the same name; see EventSystem for how targets are chosen.
class IPointerExitHandler {
public:
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;

protected:
    IPointerExitHandler() = default;
    IPointerExitHandler(const IPointerExitHandler&) = default;
    IPointerExitHandler& operator=(const IPointerExitHandler&) = default;
    ~IPointerExitHandler() = default;
};

}  // namespace engine
