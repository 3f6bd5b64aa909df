/*
 * Keeps the list behind allEnabled() in step with enabling and disabling.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::OnEnable() {
    EnabledComponents<MeshRenderer>::Add(*this);
}

void MeshRenderer::OnDisable() {
    EnabledComponents<MeshRenderer>::Remove(*this);
}

}  // namespace engine
