#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

std::uint64_t NextMeshId() noexcept {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// One circle of a solid of revolution: its radius, height, outward normal and texture row.
struct ProfilePoint {
    float radius = 0.0f;
    float y = 0.0f;
    Vector2 normal{0.0f};  // (radial, y)
    float v = 0.0f;
};

// The point at angle step j of a circle. Angles grow clockwise seen from above (x = cos, z = -sin)
// so that growing j and growing y wind counter-clockwise seen from outside.
Vector3 Around(float radius, float y, int j, int segments) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
    return {radius * std::cos(a), y, -radius * std::sin(a)};
}

// Revolves the profile, from its top down, around the Y axis. A profile point of radius 0 is a
// pole: its band gets one triangle per segment instead of two.
void AppendLathe(std::span<const ProfilePoint> profile, int segments, std::vector<Mesh::Vertex>& vertices,
                 std::vector<std::uint32_t>& indices) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);  // the seam is doubled for the uvs
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            const Vector3 direction = Around(1.0f, 0.0f, j, segments);
            Mesh::Vertex v;
            v.position = Around(p.radius, p.y, j, segments);
            v.normal =
                glm::normalize(Vector3(direction.x * p.normal.x, p.normal.y, direction.z * p.normal.x));
            // Growing j runs leftwards seen from outside, so u counts down to run rightwards.
            v.uv = {1.0f - static_cast<float>(j) / static_cast<float>(segments), p.v};
            vertices.push_back(v);
        }
    }
    for (std::size_t row = 0; row + 1 < profile.size(); ++row) {
        const std::uint32_t top = base + static_cast<std::uint32_t>(row) * columns;
        const std::uint32_t bottom = top + columns;
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            if (profile[row + 1].radius > 0.0f) {
                indices.insert(indices.end(), {bottom + j, bottom + j + 1, top + j + 1});
            }
            if (profile[row].radius > 0.0f) indices.insert(indices.end(), {bottom + j, top + j + 1, top + j});
        }
    }
}

// A flat disc at height y facing up or down.
void AppendCap(float radius, float y, bool up, int segments, std::vector<Mesh::Vertex>& vertices,
               std::vector<std::uint32_t>& indices) {
    const auto center = static_cast<std::uint32_t>(vertices.size());
    const Vector3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    for (int j = 0; j < segments; ++j) {
        const Vector3 p = Around(radius, y, j, segments);
        // Upright seen from above with +Z up, and from below with -Z up.
        const float v = up ? 0.5f + 0.5f * p.z / radius : 0.5f - 0.5f * p.z / radius;
        vertices.push_back({p, normal, {0.5f + 0.5f * p.x / radius, v}});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        const std::uint32_t a = center + 1 + j;
        const std::uint32_t b = center + 1 + (j + 1) % static_cast<std::uint32_t>(segments);
        if (up) {
            indices.insert(indices.end(), {center, a, b});
        } else {
            indices.insert(indices.end(), {center, b, a});
        }
    }
}

// One face of a box: u and v are its half-extents, with cross(u, v) along its outward normal.
// Seen from outside in the engine's left-handed view, -u runs to the right and v up, so the
// picture runs along -u. The normal is given rather than derived, so that a flat face has one.
void AppendQuad(const Vector3& center, const Vector3& u, const Vector3& v, const Vector3& normal,
                std::vector<Mesh::Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({center - u - v, normal, {1.0f, 0.0f}});
    vertices.push_back({center + u - v, normal, {0.0f, 0.0f}});
    vertices.push_back({center + u + v, normal, {0.0f, 1.0f}});
    vertices.push_back({center - u + v, normal, {1.0f, 1.0f}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// From the north pole to the south pole.
std::vector<ProfilePoint> SphereProfile(float radius, int rings) {
    std::vector<ProfilePoint> profile;
    profile.reserve(static_cast<std::size_t>(rings) + 1);
    for (int i = 0; i <= rings; ++i) {
        const float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        const Vector2 normal(std::sin(theta), std::cos(theta));
        // The poles are exact, so that their bands are recognised as fans.
        const float ringRadius = (i == 0 || i == rings) ? 0.0f : radius * normal.x;
        profile.push_back({ringRadius, radius * normal.y, normal,
                           1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
    return profile;
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("Mesh '" + name + "': the index count is not a multiple of 3");
    }
    for (const std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            throw std::invalid_argument("Mesh '" + name + "': index " + std::to_string(i) + " is past its " +
                                        std::to_string(vertices.size()) + " vertices");
        }
    }
    Bounds bounds;
    if (!vertices.empty()) {
        bounds.min = bounds.max = vertices.front().position;
        for (const Vertex& v : vertices) {
            bounds.min = glm::min(bounds.min, v.position);
            bounds.max = glm::max(bounds.max, v.position);
        }
    }
    m_Data = std::make_shared<const Data>(
        Data{NextMeshId(), std::move(name), std::move(vertices), std::move(indices), bounds});
}

const std::string& Mesh::name() const noexcept {
    static const std::string none;
    return m_Data ? m_Data->name : none;
}

std::span<const Mesh::Vertex> Mesh::vertices() const noexcept {
    if (!m_Data) return {};
    return m_Data->vertices;
}

std::span<const std::uint32_t> Mesh::indices() const noexcept {
    if (!m_Data) return {};
    return m_Data->indices;
}

Mesh Mesh::Box(Vector3 size) {
    const Vector3 h = size * 0.5f;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(24);
    indices.reserve(36);
    AppendQuad({h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {1, 0, 0}, vertices, indices);
    AppendQuad({-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0}, vertices, indices);
    AppendQuad({0, h.y, 0}, {-h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0}, vertices, indices);
    AppendQuad({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0}, vertices, indices);
    AppendQuad({0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1}, vertices, indices);
    AppendQuad({0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1}, vertices, indices);
    return Mesh("Box", std::move(vertices), std::move(indices));
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    const ProfilePoint side[] = {{radius, h, {1.0f, 0.0f}, 1.0f}, {radius, -h, {1.0f, 0.0f}, 0.0f}};
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    AppendLathe(side, segments, vertices, indices);
    AppendCap(radius, h, true, segments, vertices, indices);
    AppendCap(radius, -h, false, segments, vertices, indices);
    return Mesh("Cylinder", std::move(vertices), std::move(indices));
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    AppendLathe(SphereProfile(radius, std::max(rings, 2)), std::max(segments, 3), vertices, indices);
    return Mesh("Sphere", std::move(vertices), std::move(indices));
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    const float straight = height - 2.0f * radius;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    if (straight <= 0.0f) {
        AppendLathe(SphereProfile(radius, 2 * rings), segments, vertices, indices);
        return Mesh("Capsule", std::move(vertices), std::move(indices));
    }
    std::vector<ProfilePoint> profile;
    profile.reserve(2 * (static_cast<std::size_t>(rings) + 1));
    // Each hemisphere from its pole to its equator; the band between the equators is the side.
    for (int half = 0; half < 2; ++half) {
        const float centerY = half == 0 ? straight * 0.5f : -straight * 0.5f;
        for (int i = 0; i <= rings; ++i) {
            const float step = static_cast<float>(half == 0 ? i : rings + i);
            const float theta = 0.5f * Mathf::PI * step / static_cast<float>(rings);
            const Vector2 normal(std::sin(theta), std::cos(theta));
            const bool pole = (half == 0 && i == 0) || (half == 1 && i == rings);
            const float y = centerY + radius * normal.y;
            profile.push_back({pole ? 0.0f : radius * normal.x, y, normal, y / height + 0.5f});
        }
    }
    AppendLathe(profile, segments, vertices, indices);
    return Mesh("Capsule", std::move(vertices), std::move(indices));
}

Mesh Mesh::Plane(float width, float depth) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    AppendQuad(Vector3(0.0f), {-width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, {0, 1, 0}, vertices, indices);
    return Mesh("Plane", std::move(vertices), std::move(indices));
}

}  // namespace engine
