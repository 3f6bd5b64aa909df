#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "content/PowerGaugeWidget.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/UIPowerGauge.h"
#include "support/TestWorld.h"

namespace {

// The recipe wires the widget's own parts and the shared assets, laid out as the gauge's
// judgement expects: cursor and bands on the gauge's bottom edge, bands pivoted at their centres.
TEST(PowerGaugeWidgetTest, RecipeWiresAHiddenGaugeWithThreeBandsOfEachKind) {
    testing_support::TestWorld world;
    content::RegisterContent();
    content::ParameterAssets& assets = content::ParameterAssets::Load();
    engine::GameObject& canvas = world.runtime().CreateGameObject<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& root =
        engine::Instantiate(engine::Resources::Load(content::kPowerGaugeTemplate), &canvas.transform());

    auto* gauge = root.GetComponent<game::UIPowerGauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->m_GameLevelDesignParam, &assets.gameLevelDesignParam());
    EXPECT_EQ(gauge->m_PowerGaugeParam, &assets.powerGaugeParam());
    EXPECT_EQ(gauge->m_GameTemporaryParam, &assets.gameTemporaryParam());
    EXPECT_FALSE(gauge->m_PlayerCharaController) << "the scene's to set";
    ASSERT_TRUE(gauge->m_AlphaGroup);
    EXPECT_EQ(gauge->m_AlphaGroup->alpha(), 0.0f);
    ASSERT_TRUE(gauge->m_GaugeTransform);
    EXPECT_FLOAT_EQ(gauge->m_GaugeTransform->rect().height, content::kPowerGaugeHeight);

    ASSERT_EQ(gauge->m_RangeTransforms.size(), 3u);
    ASSERT_EQ(gauge->m_ReversRangeTransforms.size(), 3u);
    std::vector<engine::RectTransform*> onBottom{gauge->m_CursorTransform.Get()};
    for (const auto& band : gauge->m_RangeTransforms) onBottom.push_back(band.Get());
    for (const auto& band : gauge->m_ReversRangeTransforms) onBottom.push_back(band.Get());
    for (engine::RectTransform* rect : onBottom) {
        ASSERT_NE(rect, nullptr);
        SCOPED_TRACE(rect->gameObject().name());
        EXPECT_EQ(rect->parent(), gauge->m_GaugeTransform.Get());
        EXPECT_EQ(rect->anchorMin().y, 0.0f);
        EXPECT_EQ(rect->anchorMax().y, 0.0f);
        EXPECT_EQ(rect->pivot().y, 0.5f);
        // Touches anywhere aim; nothing of the gauge may catch them.
        EXPECT_FALSE(rect->gameObject().GetComponent<engine::Image>()->raycastTarget());
    }
    // The cursor is drawn over every band.
    EXPECT_EQ(gauge->m_CursorTransform->GetSiblingIndex(), gauge->m_GaugeTransform->childCount() - 1);
}

}  // namespace
