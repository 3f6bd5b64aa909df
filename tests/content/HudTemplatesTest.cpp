/*
 * Builds the success marker row from the shipped template and checks its layout, wiring and
 * reaction to the match record. UISuccessCount copies the template under the row, and each copy
 * gets a target value that falls by one from left to right. The copies read the one record shared
 * by the run, so a change to it must show on the right marker. For the same reason the fixture
 * resets the record both before and after each test.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/HudSprites.h"
#include "content/HudTemplates.h"
#include "content/ParameterAssets.h"
#include "content/SpriteLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UISuccessCount.h"
#include "game/hud/UISuccessMarker.h"
#include "support/TestWorld.h"

namespace {

using game::UISuccessCount;
using game::UISuccessMarker;

// The shipped marker template, built into a row by UISuccessCount against the run's shared
// match record, which the test leaves as a fresh match.
class SuccessMarkerTemplateTest : public ::testing::Test {
protected:
    SuccessMarkerTemplateTest() {
        content::RegisterContent();
        record = &content::ParameterAssets::Load().gameTemporaryParam();
        record->ResetBattleParam();
        world.LoadScene("Battle", [this] {
            engine::GameObject& canvas = world.runtime().CreateGameObject<engine::RectTransform>("Canvas");
            canvas.AddComponent<engine::Canvas>().SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
            engine::GameObject& rowObject =
                world.runtime().CreateGameObject<engine::RectTransform>("Row", &canvas.transform());
            row = static_cast<engine::RectTransform*>(&rowObject.transform());
            row->SetSizeDelta({500, 50});
            count = &rowObject.AddComponent<UISuccessCount>();
            count->m_GameTemporaryParam = record;
            // The template comes from Resources under its content name, so registration has to be
            // done before this scene is built.
            count->m_MarkerBaseObj = engine::Resources::Load(content::kSuccessMarkerTemplate);
            count->m_MarkerParent = row;
        });
        world.Step();
    }
    // The record outlives the fixture, so the success count set by a test would otherwise carry
    // over into whatever uses the record next.
    ~SuccessMarkerTemplateTest() override { record->ResetBattleParam(); }

    testing_support::TestWorld world;
    game::GameTemporaryParam* record = nullptr;
    engine::RectTransform* row = nullptr;
    UISuccessCount* count = nullptr;
};

TEST_F(SuccessMarkerTemplateTest, CopiesFollowTheSharedRecordInCellsFromLeftToRight) {
    const int need = record->GetNeedSuccessCount();
    // One marker for each value from +need down to -need, with zero in the middle. A need of 3
    // gives 7 markers, and index 3 holds the value 0.
    ASSERT_EQ(row->childCount(), 2 * need + 1);
    const engine::Sprite off = content::SpriteLibrary::Find(content::kMarkerOffSprite);
    const engine::Sprite on = content::SpriteLibrary::Find(content::kMarkerOnSprite);
    ASSERT_TRUE(off && on);

    // Holds the right edge of the previous cell, beginning with the row's own left edge; each cell
    // must start where the last one ended.
    float right = row->rect().x;
    for (int i = 0; i < row->childCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "marker " << i);
        const auto& cell = static_cast<const engine::RectTransform&>(*row->GetChild(i));
        const auto* marker = cell.gameObject().GetComponent<UISuccessMarker>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->m_GameTemporaryParam, record);
        EXPECT_EQ(marker->NeedSuccessCount(), need - i);
        EXPECT_EQ(marker->m_MarkerImage.Get(), cell.gameObject().GetComponent<engine::Image>())
            << "wired to its own image, not the template's or another copy's";
        // In a fresh match only the middle marker, whose value is 0, is lit.
        EXPECT_EQ(marker->m_MarkerImage->sprite(), i == need ? on : off);
        // Cells tile the row without gaps or overlaps.
        const engine::Rect r = cell.rect();
        const float left = cell.localPosition().x + r.x;
        EXPECT_NEAR(left, right, 1e-3f);
        // The row's width is shared out equally: with a need of 3, each cell of the 500 wide row
        // is about 71.4 wide.
        EXPECT_NEAR(r.width, row->rect().width / static_cast<float>(2 * need + 1), 1e-3f);
        right = left + r.width;
    }
    EXPECT_NEAR(right, row->rect().xMax(), 1e-3f);

    record->SetPlayerSuccessCount(1);
    // The value of a marker is need - i, so index need - 1 stands for +1. No frame is stepped
    // after the record changes, so the marker has to react to the setter itself and not to a later
    // update.
    const auto* lit = row->GetChild(need - 1)->gameObject().GetComponent<UISuccessMarker>();
    EXPECT_EQ(lit->m_MarkerImage->sprite(), on) << "the +1 marker lights with the shared record";
}

}  // namespace
