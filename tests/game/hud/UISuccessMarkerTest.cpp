/*
 * Checks a row of markers that shows the lead, meaning the player's successes minus the
 * opponent's, by lighting one marker. The fixture sets the needed count in the match record, then
 * loads a scene in which the row builds its markers from a template, each wired to that same
 * record. The tests change only the record and read back which sprites are lit, so they cover the
 * path from a change, through the subscriptions, to the images. Disabling a marker and leaving the
 * scene must both end its subscription.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/hud/HudTestScene.h"
#include "game/hud/UISuccessCount.h"
#include "game/hud/UISuccessMarker.h"
#include "support/TestWorld.h"

namespace {

using game::GameTemporaryParam;
using game::UISuccessCount;
using game::UISuccessMarker;

const engine::Sprite kOff("off", 32, 32);
const engine::Sprite kOn("on", 32, 32);

// A row for N = 3 (the default rule book's minimum 2, plus index 1) built from a plain marker
// template wired to the test's match record.
class UISuccessMarkerTest : public ::testing::Test {
protected:
    UISuccessMarkerTest() {
        // Set before the scene loads, because the length of the row follows from it: 2 + 1 = 3
        // needed successes give the leads 3 to -3, which is 7 markers.
        record.SetNeedWinSuccessCountIdx(1);
        const engine::ObjectTemplate marker(
            "Marker", [this](engine::Transform* parent) -> engine::GameObject& {
                engine::RectTransform& rect = hud_test::MakeElement(*parent, "Marker", {0, 0}, {32, 32});
                auto& image = rect.gameObject().AddComponent<engine::Image>();
                auto& m = rect.gameObject().AddComponent<UISuccessMarker>();
                // Every marker made from the template shares the fixture's record, so one change
                // there reaches the whole row.
                m.m_GameTemporaryParam = &record;
                m.m_MarkerImage = &image;
                m.m_OffSprite = kOff;
                m.m_OnSprite = kOn;
                return rect.gameObject();
            });
        world.LoadScene("Battle", [this, marker] {
            engine::Transform& canvas = hud_test::MakePixelCanvas();
            row = &hud_test::MakeElement(canvas, "Row", {270, 900}, {300, 40});
            count = &row->gameObject().AddComponent<UISuccessCount>();
            count->m_GameTemporaryParam = &record;
            count->m_MarkerBaseObj = marker;
            count->m_MarkerParent = row;
        });
        world.Step();
    }

    // The index must lie within the row and the child must carry a marker, since the result is
    // dereferenced unchecked.
    UISuccessMarker& Marker(int index) const {
        return *row->GetChild(index)->gameObject().GetComponent<UISuccessMarker>();
    }
    // The lead values of the lit markers, left to right.
    std::vector<int> LitLeads() const {
        // Collecting all lit markers lets a comparison with a one-element list check both that the
        // right marker is lit and that no other is.
        std::vector<int> lit;
        for (int i = 0; i < row->childCount(); ++i) {
            const UISuccessMarker& m = Marker(i);
            if (m.m_MarkerImage->sprite() == kOn) lit.push_back(m.NeedSuccessCount());
        }
        return lit;
    }

    // The record is built from the rules and so comes after them. Both come before the world, so
    // they are still alive when its markers are torn down.
    const game::GameLevelDesignParam rules;
    GameTemporaryParam record{rules};
    testing_support::TestWorld world;
    engine::Transform* row = nullptr;
    UISuccessCount* count = nullptr;
};

TEST_F(UISuccessMarkerTest, BuildsOneMarkerPerLeadFromPlusNToMinusN) {
    ASSERT_EQ(row->childCount(), 7);
    ASSERT_EQ(count->Markers().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // Index 0 holds lead 3, index 3 holds lead 0 and index 6 holds lead -3.
        EXPECT_EQ(Marker(i).NeedSuccessCount(), 3 - i);
        EXPECT_EQ(count->Markers()[static_cast<std::size_t>(i)].Get(), &Marker(i))
            << "kept in creation order";
    }
    EXPECT_EQ(LitLeads(), std::vector<int>{0}) << "only the middle one at the start";
    EXPECT_EQ(record.OnChangeSubSuccessCountAction.size(), 7u) << "each marker subscribed once";
}

TEST_F(UISuccessMarkerTest, LitMarkerFollowsTheShownLeadOnly) {
    // The steps build on one another, as the record is never reset: 3 - 0 = 3, then 3 - 2 = 1, 3 -
    // 5 = -2 and 3 - 6 = -3. The first step changes only the count taken at contact, so the lit
    // marker must stay at 0.
    const struct {
        const char* what;
        std::function<void(GameTemporaryParam&)> change;
        int lit;
    } steps[] = {
        {"player's upright landing counted at contact",
         [](auto& r) { r.SetPlayerSuccessCountAfterLanding(1); }, 0},
        {"and shown", [](auto& r) { r.SetPlayerSuccessCount(1); }, 1},
        {"player's cap landing: two places", [](auto& r) { r.SetPlayerSuccessCount(3); }, 3},
        {"opponent's cap landing", [](auto& r) { r.SetEnemySuccessCount(2); }, 1},
        {"opponent pulls ahead", [](auto& r) { r.SetEnemySuccessCount(5); }, -2},
        {"opponent wins", [](auto& r) { r.SetEnemySuccessCount(6); }, -3},
    };
    for (const auto& step : steps) {
        step.change(record);
        EXPECT_EQ(LitLeads(), std::vector<int>{step.lit}) << step.what;
    }
}

TEST_F(UISuccessMarkerTest, MarkerStaysSubscribedOnceAcrossDisablingAndEnabling) {
    // Index 0 is the marker for lead 3, the one that the player's third success lights further
    // down.
    UISuccessMarker& first = Marker(0);
    // The second round would expose a subscription that piles up, giving 8 instead of 7.
    for (int round = 0; round < 2; ++round) {
        first.gameObject().SetActive(false);
        EXPECT_EQ(record.OnChangeSubSuccessCountAction.size(), 6u);
        first.gameObject().SetActive(true);
        EXPECT_EQ(record.OnChangeSubSuccessCountAction.size(), 7u);
    }

    // A lead reached while a marker was hidden shows on it as soon as it is back.
    first.gameObject().SetActive(false);
    record.SetPlayerSuccessCount(3);
    EXPECT_EQ(first.m_MarkerImage->sprite(), kOff) << "hidden markers are not called";
    first.gameObject().SetActive(true);
    EXPECT_EQ(LitLeads(), std::vector<int>{3});

    world.LoadScene("Next", [] {});
    EXPECT_TRUE(record.OnChangeSubSuccessCountAction.empty()) << "gone with the scene";
    // The record outlives the scene, so this change must run through with no marker left to call.
    record.SetEnemySuccessCount(1);
}

}  // namespace
