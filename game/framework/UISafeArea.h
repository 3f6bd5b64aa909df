#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Stretches its own UI rectangle over the screen's safe area, so that the widgets inside stay
// clear of cut-outs and rounded corners. The layout is redone when the device turns (and every
// frame while the orientation is unknown); a safe area that changes on its own is not noticed.
class UISafeArea final : public engine::Behaviour {
protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CheckSafeArea();

    engine::Ref<engine::RectTransform> m_Rect;
    engine::DeviceOrientation m_PrevOrientation = engine::DeviceOrientation::Unknown;
};

}  // namespace game
