#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Inherited by a component that takes pointer-down events: a pointer going down on it. The override also
// overrides Component's hook of the same name; see EventSystem for how targets are chosen.
class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;

protected:
    IPointerDownHandler() = default;
    IPointerDownHandler(const IPointerDownHandler&) = default;
    IPointerDownHandler& operator=(const IPointerDownHandler&) = default;
    ~IPointerDownHandler() = default;
};

}  // namespace engine
