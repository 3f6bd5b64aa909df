#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// Settings for a whole UI subtree: its alpha multiplies into every graphic below it (and into
// nested groups); with blocksRaycasts off nothing below it can be hit, so pointers fall through
// to whatever lies underneath. A group that ignores its parents starts the product afresh.
// interactable is for controls to consult; the EventSystem does not.
class CanvasGroup final : public Behaviour {
public:
    [[nodiscard]] float alpha() const noexcept { return m_Alpha; }
    void SetAlpha(float value) noexcept { m_Alpha = Mathf::Clamp01(value); }
    [[nodiscard]] bool blocksRaycasts() const noexcept { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) noexcept { m_BlocksRaycasts = value; }
    [[nodiscard]] bool interactable() const noexcept { return m_Interactable; }
    void SetInteractable(bool value) noexcept { m_Interactable = value; }
    [[nodiscard]] bool ignoreParentGroups() const noexcept { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) noexcept { m_IgnoreParentGroups = value; }

private:
    float m_Alpha = 1.0f;
    bool m_BlocksRaycasts = true;
    bool m_Interactable = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace engine
