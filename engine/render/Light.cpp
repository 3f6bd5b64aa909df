/*
 * Registers enabled lights in the shared EnabledComponents list, from whose front main() picks,
 * and reads the light's direction from its transform's forward axis.
 */
#include "engine/render/Light.h"

#include "engine/core/EnabledComponents.h"

namespace engine {

Vector3 Light::direction() const {
    return glm::normalize(transform().forward());
}

Light* Light::main() {
    const std::vector<Light*>& enabled = EnabledComponents<Light>::Current();
    return enabled.empty() ? nullptr : enabled.front();
}

void Light::OnEnable() {
    EnabledComponents<Light>::Add(*this);
}

void Light::OnDisable() {
    EnabledComponents<Light>::Remove(*this);
}

}  // namespace engine
