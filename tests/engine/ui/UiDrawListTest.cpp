/*
 * Checks which graphics a draw list collects, in what order, and what it stores with each of them.
 * The tests build small canvas trees with the fixture's helpers, call Collect and then read items,
 * which runs from the bottommost graphic to the topmost. One test compares the order by object
 * name, before and after a sibling is moved. The other leaves a single visible image among several
 * hidden ones and checks its canvas, alpha and matrix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "support/TestWorld.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::UiDrawList;
using testing_support::TestWorld;

class UiDrawListTest : public ::testing::Test {
protected:
    // One test changes the static screen resolution, so it is put back on both sides of each test.
    void SetUp() override { engine::Screen::Reset(); }
    void TearDown() override { engine::Screen::Reset(); }

    GameObject& Element(const char* name, GameObject* parent) {
        return world.runtime().CreateGameObject<RectTransform>(name, parent ? &parent->transform() : nullptr);
    }
    GameObject& CanvasRoot(const char* name, int sortingOrder) {
        GameObject& root = Element(name, nullptr);
        root.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        return root;
    }
    Image& ImageOn(const char* name, GameObject* parent) {
        return Element(name, parent).AddComponent<Image>();
    }

    // Collects anew on each call, so the names follow the tree as it is now. An object appears
    // once for each graphic it carries, which is why "panel" can come twice in a row.
    std::vector<std::string> DrawnNames() {
        list.Collect();
        std::vector<std::string> names;
        for (const UiDrawList::Item& item : list.items()) names.push_back(item.graphic->gameObject().name());
        return names;
    }

    TestWorld world;
    UiDrawList list;
};

TEST_F(UiDrawListTest, CanvasesDrawBottomUpAndEachTreeDepthFirst) {
    GameObject& overlay = CanvasRoot("overlay", 10);
    ImageOn("fade", &overlay);
    GameObject& menu = CanvasRoot("menu", 0);
    Image& panel = ImageOn("panel", &menu);
    ImageOn("button", &panel.gameObject());
    panel.gameObject().AddComponent<engine::Text>().SetText("label on the panel");
    ImageOn("footer", &menu);
    GameObject& later = CanvasRoot("later", 0);  // equal order: the newer canvas is on top
    ImageOn("later image", &later);
    // A canvas below another belongs to that one's tree.
    GameObject& nested = Element("nested", &menu);
    // Order 100 would put this canvas above "overlay" if it were sorted on its own. Because it
    // sits inside "menu", it is drawn at its place among the siblings there, still below "fade".
    nested.AddComponent<Canvas>().SetSortingOrder(100);
    ImageOn("nested image", &nested);

    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"panel", "panel", "button", "footer", "nested image",
                                                      "later image", "fade"}));
    // Sibling order is draw order.
    panel.transform().SetAsLastSibling();
    // The move takes the whole subtree along: both graphics of the panel and its button now follow
    // "nested image", while the other canvases stay where they were.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"footer", "nested image", "panel", "panel", "button",
                                                      "later image", "fade"}));
}

TEST_F(UiDrawListTest, HiddenGraphicsAreLeftOutAndAlphaAndPlacementComeWithEachItem) {
    engine::Screen::SetResolution(400, 200);
    GameObject& canvas = CanvasRoot("canvas", 0);
    // One canvas unit is one pixel in this mode, so the offset set below can be compared directly
    // with pixel positions.
    canvas.GetComponent<Canvas>()->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    Image& inactiveParent = ImageOn("inactive parent", &canvas);
    ImageOn("under the inactive parent", &inactiveParent.gameObject());
    inactiveParent.gameObject().SetActive(false);
    ImageOn("disabled", &canvas).SetEnabled(false);
    Image& clear = ImageOn("clear", &canvas);
    clear.SetColor({1, 1, 1, 0});
    GameObject& faded = Element("faded group", &canvas);
    // The group has no graphic of its own; its zero alpha is what hides the opaque image below it.
    faded.AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    ImageOn("in a faded group", &faded);
    GameObject& half = Element("half group", &canvas);
    half.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    Image& shown = ImageOn("shown", &half);
    shown.SetColor({1, 1, 1, 0.8f});
    static_cast<RectTransform&>(shown.transform()).SetAnchoredPosition({30, -20});

    list.Collect();
    ASSERT_EQ(list.items().size(), 1u);
    const UiDrawList::Item& item = list.items()[0];
    EXPECT_EQ(item.graphic, &shown);
    EXPECT_EQ(item.canvas, canvas.GetComponent<Canvas>());
    // The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(item.alpha, 0.4f);
    // The overlay canvas is centred on the screen in pixels; the element sits 30 right, 20 down.
    const engine::Vector4 origin = item.localToWorld * engine::Vector4(0, 0, 0, 1);
    // A 400 x 200 screen has its centre at (200, 100), which gives 200 + 30 = 230 and 100 - 20 =
    // 80.
    EXPECT_NEAR(origin.x, 230.0f, 1e-3f);
    EXPECT_NEAR(origin.y, 80.0f, 1e-3f);
    EXPECT_EQ(item.localToWorld, shown.transform().localToWorldMatrix());
}

}  // namespace
