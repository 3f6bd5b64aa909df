#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangle geometry for a MeshRenderer. Immutable once made and cheap to copy: copies share the
// same data and compare equal, so one mesh can serve every bottle of a kind and the renderer can
// upload it once. An empty mesh stands for "none".
//
// Each triangle's cross(b - a, c - a) points the way its normals do, outwards; through the
// engine's left-handed view (the camera mirrors z) front faces therefore wind clockwise on
// screen. uv (0, 0) is the picture's bottom-left, and seen from outside a picture is never
// mirrored: u runs rightwards and v upwards (on a plane seen from above, with +Z up).
class Mesh {
public:
    struct Vertex {
        Vector3 position{0.0f};
        Vector3 normal{0.0f, 1.0f, 0.0f};
        Vector2 uv{0.0f};
    };
    struct Bounds {
        Vector3 min{0.0f};
        Vector3 max{0.0f};
        [[nodiscard]] Vector3 center() const noexcept { return (min + max) * 0.5f; }
        [[nodiscard]] Vector3 size() const noexcept { return max - min; }
    };

    Mesh() = default;
    // Throws std::invalid_argument unless the indices form whole triangles of existing vertices.
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    // Primitives centred on the origin; round ones stand along Y. Segments go around the Y axis,
    // rings from pole to pole (for a capsule: from a pole to its hemisphere's equator). Counts
    // below the minimum that still makes a closed shape are raised to it.
    [[nodiscard]] static Mesh Box(Vector3 size = Vector3(1.0f));
    [[nodiscard]] static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    [[nodiscard]] static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // height is the whole length, caps included; one no taller than its width is a sphere.
    [[nodiscard]] static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                      int rings = 8);
    // Lies in the XZ plane, facing +Y.
    [[nodiscard]] static Mesh Plane(float width = 1.0f, float depth = 1.0f);

    [[nodiscard]] explicit operator bool() const noexcept { return m_Data != nullptr; }
    [[nodiscard]] const std::string& name() const noexcept;
    [[nodiscard]] std::span<const Vertex> vertices() const noexcept;
    [[nodiscard]] std::span<const std::uint32_t> indices() const noexcept;
    [[nodiscard]] Bounds bounds() const noexcept { return m_Data ? m_Data->bounds : Bounds{}; }
    // Unique per mesh for the whole run, never reused; 0 for none. Keys GPU copies.
    [[nodiscard]] std::uint64_t id() const noexcept { return m_Data ? m_Data->id : 0; }

    friend bool operator==(const Mesh& a, const Mesh& b) noexcept { return a.m_Data == b.m_Data; }

private:
    struct Data {
        std::uint64_t id = 0;
        std::string name;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        Bounds bounds;
    };

    std::shared_ptr<const Data> m_Data;
};

}  // namespace engine
