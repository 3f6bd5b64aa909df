#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// A component with an enabled flag: disabled behaviours get no Update and no OnEnable.
class Behaviour : public Component {
public:
    [[nodiscard]] bool enabled() const noexcept final { return m_Enabled; }
    void SetEnabled(bool value);

private:
    bool m_Enabled = true;
};

}  // namespace engine
