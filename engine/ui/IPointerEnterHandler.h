#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Inherited by a component that takes pointer-enter events: a pointer coming over it. The override also
// overrides Component's hook of the same name; see EventSystem for how targets are chosen.
class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;

protected:
    IPointerEnterHandler() = default;
    IPointerEnterHandler(const IPointerEnterHandler&) = default;
    IPointerEnterHandler& operator=(const IPointerEnterHandler&) = default;
    ~IPointerEnterHandler() = default;
};

}  // namespace engine
