#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnabledComponents.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform. Nothing is drawn without a mesh, or
// while the renderer is disabled or its object inactive.
class MeshRenderer final : public Behaviour {
public:
    [[nodiscard]] const Mesh& mesh() const noexcept { return m_Mesh; }
    void SetMesh(Mesh mesh) noexcept { m_Mesh = std::move(mesh); }
    [[nodiscard]] const Material& material() const noexcept { return m_Material; }
    [[nodiscard]] Material& material() noexcept { return m_Material; }
    void SetMaterial(Material material) noexcept { m_Material = std::move(material); }

    // The renderers that are active and enabled, in creation order; valid until one is enabled,
    // disabled or destroyed.
    [[nodiscard]] static const std::vector<MeshRenderer*>& allEnabled() {
        return EnabledComponents<MeshRenderer>::Current();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Mesh m_Mesh;
    Material m_Material;
};

}  // namespace engine
