/*
 * Checks which renderers the shared list of enabled ones holds as they are disabled, hidden
 * through a parent or destroyed, and that a renderer keeps the mesh and material given to it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::MeshRenderer;
using testing_support::TestWorld;

bool Listed(const MeshRenderer& r) {
    // Looks for the address, so two renderers with equal contents are still told apart.
    const auto& all = MeshRenderer::allEnabled();
    return std::find(all.begin(), all.end(), &r) != all.end();
}

TEST(MeshRendererTest, OnlyActiveEnabledRenderersAreListedInCreationOrder) {
    TestWorld world;
    engine::GameObject& parent = world.runtime().CreateGameObject("table");
    MeshRenderer& first = parent.AddComponent<MeshRenderer>();
    MeshRenderer& second =
        world.runtime().CreateGameObject("bottle", &parent.transform()).AddComponent<MeshRenderer>();
    EXPECT_FALSE(first.mesh());
    EXPECT_EQ(first.material(), engine::Material{});
    ASSERT_EQ(MeshRenderer::allEnabled().size(), 2u);

    first.SetEnabled(false);
    EXPECT_FALSE(Listed(first));
    first.SetEnabled(true);
    // Back in creation order, not at the end.
    EXPECT_EQ(MeshRenderer::allEnabled().front(), &first);

    parent.SetActive(false);  // hides the child too
    EXPECT_TRUE(MeshRenderer::allEnabled().empty());
    parent.SetActive(true);
    EXPECT_TRUE(Listed(second));

    engine::Destroy(second.gameObject());
    // The list is read after a step, by which time the destroyed renderer must have left it.
    world.Step();
    EXPECT_FALSE(Listed(second));
    EXPECT_TRUE(Listed(first));
}

TEST(MeshRendererTest, KeepsItsMeshAndMaterial) {
    TestWorld world;
    MeshRenderer& r = world.runtime().CreateGameObject("box").AddComponent<MeshRenderer>();
    const engine::Mesh box = engine::Mesh::Box();
    r.SetMesh(box);
    // The material is handed out by reference, so changing a field edits the renderer's own and
    // needs no setter.
    r.material().color = {0.5f, 0.25f, 1.0f, 1.0f};
    EXPECT_EQ(r.mesh(), box);
    EXPECT_EQ(r.material().color, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
}

}  // namespace
