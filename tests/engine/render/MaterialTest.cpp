#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace {

TEST(MaterialTest, DefaultsToAPlainLitWhiteSurface) {
    const engine::Material material;
    EXPECT_EQ(material.color, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(material.texture);
    EXPECT_FALSE(material.unlit);

    // Materials compare by value, and a texture by the picture it shares.
    const engine::Sprite label("label", 2, 2);
    const engine::Material a{{1, 0, 0, 1}, label, true};
    EXPECT_EQ(a, (engine::Material{{1, 0, 0, 1}, label, true}));
    EXPECT_FALSE(a == (engine::Material{{1, 0, 0, 1}, engine::Sprite("label", 2, 2), true}));
}

}  // namespace
