#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

Vector3 Light::direction() const {
    return glm::normalize(transform().forward());
}

Light* Light::main() noexcept {
    return s_Enabled.empty() ? nullptr : s_Enabled.front();
}

void Light::OnEnable() {
    const auto at =
        std::upper_bound(s_Enabled.begin(), s_Enabled.end(), GetInstanceID(),
                         [](std::uint64_t id, const Light* l) { return id < l->GetInstanceID(); });
    s_Enabled.insert(at, this);
}

void Light::OnDisable() {
    std::erase(s_Enabled, this);
}

}  // namespace engine
