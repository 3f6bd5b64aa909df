#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// The scene's directional light: it shines along its transform's forward (+Z) axis, like the
// sun, with the same strength everywhere. Surfaces facing away from it get the ambient colour
// only. The renderer uses one light, Light::main().
class Light final : public Behaviour {
public:
    [[nodiscard]] const Color& color() const noexcept { return m_Color; }
    void SetColor(const Color& color) noexcept { m_Color = color; }
    // Kept at 0 or more.
    [[nodiscard]] float intensity() const noexcept { return m_Intensity; }
    void SetIntensity(float intensity) noexcept { m_Intensity = intensity < 0.0f ? 0.0f : intensity; }
    // The light every surface gets from all around, lit by this light or not.
    [[nodiscard]] const Color& ambient() const noexcept { return m_Ambient; }
    void SetAmbient(const Color& ambient) noexcept { m_Ambient = ambient; }

    // The unit direction the light travels in, in world space.
    [[nodiscard]] Vector3 direction() const;

    // The first active and enabled light in creation order; null when there is none.
    [[nodiscard]] static Light* main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_Color{};
    float m_Intensity = 1.0f;
    Color m_Ambient{0.35f, 0.35f, 0.4f, 1.0f};
};

}  // namespace engine
