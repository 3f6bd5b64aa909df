#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Inherited by a component that takes pointer-click events: a press that is released over the object that
// took it. The override also overrides Component's hook of the same name; see EventSystem for how targets are
// chosen.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;

protected:
    IPointerClickHandler() = default;
    IPointerClickHandler(const IPointerClickHandler&) = default;
    IPointerClickHandler& operator=(const IPointerClickHandler&) = default;
    ~IPointerClickHandler() = default;
};

}  // namespace engine
