#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

void MeshRenderer::OnEnable() {
    // Kept in creation order, so that the draw order does not depend on enable history.
    const auto at =
        std::upper_bound(s_Enabled.begin(), s_Enabled.end(), GetInstanceID(),
                         [](std::uint64_t id, const MeshRenderer* r) { return id < r->GetInstanceID(); });
    s_Enabled.insert(at, this);
}

void MeshRenderer::OnDisable() {
    std::erase(s_Enabled, this);
}

}  // namespace engine
