#include <gtest/gtest.h>

#include <vector>

#include "content/SettingScreenLayout.h"

namespace {

using content::SettingScreenLayout;
using engine::Rect;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1e-3f && inner.y >= outer.y - 1e-3f && inner.xMax() <= outer.xMax() + 1e-3f &&
           inner.yMax() <= outer.yMax() + 1e-3f;
}

// Edges that touch, give or take rounding, do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouch = 1e-3f;
    return a.x < b.xMax() - kTouch && b.x < a.xMax() - kTouch && a.y < b.yMax() - kTouch && b.y < a.yMax() - kTouch;
}

// Safe areas in canvas units (the short side is 1080) of the shapes a phone or tablet takes,
// from a notched phone to a turned one; the four rows and start must fit each without overlap.
TEST(SettingScreenLayoutTest, RowsReflowToEveryShapeWithoutOverlapAndWithFingerSizedArrows) {
    const struct {
        const char* name;
        float width, height;
        int columns;
    } cases[] = {
        {"1080 x 1920 portrait", 1080, 1920, 1}, {"notched 1080 x 2340", 1080, 2088, 1},
        {"4:3 tablet", 1080, 1440, 1},          {"landscape", 1920, 1080, 2},
        {"square", 1080, 1080, 1},              {"landscape with a notch", 1800, 1030, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect area{0, 0, c.width, c.height};
        const SettingScreenLayout::Plan plan = SettingScreenLayout::Compute({c.width, c.height}, 4);
        ASSERT_EQ(plan.rows.size(), 4u);
        EXPECT_GE(plan.arrowSide, SettingScreenLayout::kMinButtonSide);
        EXPECT_GE(plan.start.height, SettingScreenLayout::kMinButtonSide);
        EXPECT_GE(plan.titleHeight, 40.0f) << "room for the row's title";
        std::vector<Rect> blocks = plan.rows;
        blocks.push_back(plan.heading);
        blocks.push_back(plan.wins);
        blocks.push_back(plan.start);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_TRUE(Inside(blocks[i], area)) << "block " << i;
            for (std::size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(Overlap(blocks[i], blocks[j])) << "blocks " << i << " and " << j;
        }
        // Rows read top to bottom, then the next column.
        EXPECT_GT(plan.rows[0].y, plan.rows[1].y);
        EXPECT_EQ(plan.rows[2].x > plan.rows[0].x, c.columns == 2);
        for (const Rect& row : plan.rows) EXPECT_GE(row.width, 2.0f * plan.arrowSide + 200.0f) << "room for the choice";
    }
}

TEST(SettingScreenLayoutTest, TheRoomiestScreenGetsTheFullSizedRows) {
    const SettingScreenLayout::Plan plan = SettingScreenLayout::Compute({1080, 2400}, 4);
    EXPECT_FLOAT_EQ(plan.rows[0].height, 260.0f);
    EXPECT_FLOAT_EQ(plan.rows[0].y - plan.rows[1].y, 300.0f);
    EXPECT_FLOAT_EQ(plan.arrowSide, 160.0f);
    EXPECT_FLOAT_EQ(plan.fontScale, 1.0f);
    EXPECT_FLOAT_EQ(plan.start.width, 640.0f);
    EXPECT_FLOAT_EQ(plan.start.x + plan.start.width * 0.5f, 540.0f) << "centred";
}

}  // namespace
