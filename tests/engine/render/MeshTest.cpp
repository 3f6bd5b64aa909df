#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = engine::Mathf::PI;

// The area of a regular polygon inscribed in a circle, which is what a segmented circle really is.
float PolygonArea(float radius, int segments) {
    return 0.5f * static_cast<float>(segments) * radius * radius *
           std::sin(2.0f * kPi / static_cast<float>(segments));
}

struct PrimitiveCase {
    const char* name;
    Mesh mesh;
    std::size_t vertices;
    std::size_t indices;
    Vector3 min;
    Vector3 max;
    float volume;           // enclosed, by the divergence theorem over the triangles
    float volumeTolerance;  // relative
};

std::vector<PrimitiveCase> Primitives() {
    const float r = 0.5f;
    const Vector3 ball(r);
    const Vector3 upright(r, 1.0f, r);
    const float sphere = 4.0f / 3.0f * kPi * r * r * r;
    // Facets cut inside a curved surface, which a lat-long sphere of 8 rings does by about 6 %.
    const float faceted = 0.08f;
    std::vector<PrimitiveCase> cases;
    cases.push_back({"box", Mesh::Box({2.0f, 1.0f, 0.5f}), 24, 36, -Vector3(1, 0.5f, 0.25f),
                     Vector3(1, 0.5f, 0.25f), 1.0f, 1e-5f});
    // Side: 2 rows of 13 (the seam doubled); caps: a centre and 12 rim points each.
    cases.push_back({"cylinder", Mesh::Cylinder(r, 2.0f, 12), 2 * 13 + 2 * 13, 12 * 6 + 2 * 12 * 3, -upright,
                     upright, PolygonArea(r, 12) * 2.0f, 1e-4f});
    // 9 rows of 17; the pole bands are fans.
    cases.push_back({"sphere", Mesh::Sphere(r, 16, 8), 9 * 17, 6 * 16 * 7, -ball, ball, sphere, faceted});
    // Two hemispheres of 4 rings, 10 rows of 17, round a straight part of 1.
    cases.push_back({"capsule", Mesh::Capsule(r, 2.0f, 16, 4), 10 * 17, 6 * 16 * 4 * 2, -upright, upright,
                     PolygonArea(r, 16) * 1.0f + sphere, faceted});
    // No taller than wide: a sphere of 2 x 4 rings.
    cases.push_back(
        {"short capsule", Mesh::Capsule(r, 0.8f, 16, 4), 9 * 17, 6 * 16 * 7, -ball, ball, sphere, faceted});
    return cases;
}

// Every triangle faces the way its normals do, and no picture laid on by the uvs is mirrored:
// in the engine's left-handed view the picture's right and up span the face with cross pointing
// inwards.
void ExpectConsistentTriangles(const Mesh& mesh) {
    const auto v = mesh.vertices();
    const auto idx = mesh.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Mesh::Vertex& a = v[idx[t]];
        const Mesh::Vertex& b = v[idx[t + 1]];
        const Mesh::Vertex& c = v[idx[t + 2]];
        const Vector3 e1 = b.position - a.position;
        const Vector3 e2 = c.position - a.position;
        const Vector3 face = glm::cross(e1, e2);
        ASSERT_GT(glm::length(face), 0.0f) << mesh.name() << ": degenerate triangle " << t / 3;
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << mesh.name() << ": triangle " << t / 3;

        const Vector2 d1 = b.uv - a.uv;
        const Vector2 d2 = c.uv - a.uv;
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-9f) continue;  // a seam or pole triangle without uv area
        const Vector3 right = (e1 * d2.y - e2 * d1.y) / det;
        const Vector3 up = (e2 * d1.x - e1 * d2.x) / det;
        ASSERT_LT(glm::dot(glm::cross(right, up), face), 0.0f)
            << mesh.name() << ": mirrored uv, triangle " << t / 3;
    }
}

// Signed volume; positive when the triangles face outwards.
float EnclosedVolume(const Mesh& mesh) {
    const auto v = mesh.vertices();
    const auto idx = mesh.indices();
    double volume = 0.0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 a = v[idx[t]].position;
        const Vector3 b = v[idx[t + 1]].position;
        const Vector3 c = v[idx[t + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

// Watertight: welded by position, every edge borders exactly two triangles, once each way.
void ExpectClosed(const Mesh& mesh) {
    const auto key = [](const Vector3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Key = decltype(key(Vector3()));
    std::map<std::pair<Key, Key>, int> directed;
    const auto v = mesh.vertices();
    const auto idx = mesh.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            ++directed[{key(v[idx[t + e]].position), key(v[idx[t + (e + 1) % 3]].position)}];
        }
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << mesh.name() << ": an edge is used twice the same way";
        const auto back = directed.find({edge.second, edge.first});
        EXPECT_TRUE(back != directed.end() && back->second == 1) << mesh.name() << ": an open edge";
    }
}

TEST(MeshTest, PrimitivesHaveTheirCountsBoundsAndVolume) {
    for (const PrimitiveCase& c : Primitives()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh.vertices().size(), c.vertices);
        EXPECT_EQ(c.mesh.indices().size(), c.indices);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(c.mesh.bounds().min[axis], c.min[axis], 1e-5f);
            EXPECT_NEAR(c.mesh.bounds().max[axis], c.max[axis], 1e-5f);
        }
        EXPECT_NEAR(EnclosedVolume(c.mesh), c.volume, c.volume * c.volumeTolerance);
        for (const Mesh::Vertex& v : c.mesh.vertices()) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
            ASSERT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
        }
        ExpectConsistentTriangles(c.mesh);
        ExpectClosed(c.mesh);
    }
}

TEST(MeshTest, PlaneFacesUpWithAnUprightPictureSeenFromAbove) {
    const Mesh plane = Mesh::Plane(4.0f, 2.0f);
    ASSERT_EQ(plane.vertices().size(), 4u);
    ASSERT_EQ(plane.indices().size(), 6u);
    EXPECT_EQ(plane.bounds().min, Vector3(-2.0f, 0.0f, -1.0f));
    EXPECT_EQ(plane.bounds().max, Vector3(2.0f, 0.0f, 1.0f));
    ExpectConsistentTriangles(plane);
    for (const Mesh::Vertex& v : plane.vertices()) {
        EXPECT_EQ(v.normal, Vector3(0.0f, 1.0f, 0.0f));
        // Seen from above with +Z up: u follows +X, v follows +Z.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x / 4.0f + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.z / 2.0f + 0.5f);
    }
}

TEST(MeshTest, TooFewSegmentsAreRaisedToAClosedShape) {
    const Mesh cylinder = Mesh::Cylinder(0.5f, 1.0f, 1);
    EXPECT_EQ(cylinder.indices().size(), 12u * 3u);  // 3 segments
    ExpectClosed(cylinder);
    const Mesh sphere = Mesh::Sphere(0.5f, 0, 0);
    EXPECT_EQ(sphere.indices().size(), 6u * 3u * 1u);  // 3 segments, 2 rings
    ExpectClosed(sphere);
}

TEST(MeshTest, CopiesShareTheDataAndEveryMeshHasItsOwnId) {
    const Mesh a = Mesh::Box();
    const Mesh copy = a;
    const Mesh b = Mesh::Box();
    EXPECT_EQ(a, copy);
    EXPECT_EQ(a.id(), copy.id());
    EXPECT_FALSE(a == b);
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.vertices().data(), copy.vertices().data());

    const Mesh none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.id(), 0u);
    EXPECT_TRUE(none.vertices().empty());
    EXPECT_TRUE(none.indices().empty());
}

TEST(MeshTest, CustomMeshesNeedWholeTrianglesOfExistingVertices) {
    const std::vector<Mesh::Vertex> three(3);
    EXPECT_THROW(Mesh("short", three, {0, 1}), std::invalid_argument);
    EXPECT_THROW(Mesh("past the end", three, {0, 1, 3}), std::invalid_argument);
    const Mesh ok("triangle", {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 2, -1}}}, {0, 1, 2});
    EXPECT_EQ(ok.name(), "triangle");
    EXPECT_EQ(ok.bounds().min, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(ok.bounds().max, Vector3(1.0f, 2.0f, 0.0f));
}

}  // namespace
