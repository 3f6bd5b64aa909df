/*
 * Checks a single option row through clicks on its arrows and through direct writes to its index.
 * Both ways should move the index and redraw the choice label only when the index really changes.
 * To see that, the tests overwrite the label with a marker first: a marker still there means no
 * redraw, and a choice text means one. The tests also cover disabled rows and an index beyond the
 * texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingListFixture.h"

namespace {

using game::UISelector;
using setting_test::SettingListFixture;

const std::vector<std::string> kThree{"a", "b", "c"};
const std::vector<std::string> kOne{"only"};
// Put in the choice label before a click, to tell a redraw from none.
const std::string kUntouched = "-";

// One row made from the row template, on its own in a container.
class UISelectorTest : public SettingListFixture, public ::testing::Test {
protected:
    UISelectorTest() {
        world.LoadScene("Rows", [this] {
            // The container is built first, as the argument, because the row needs a parent to be
            // placed in.
            row = engine::Instantiate(RowTemplate(), &BuildContainer()).GetComponent<UISelector>();
        });
        world.Step();
    }

    UISelector* row = nullptr;
};

TEST_F(UISelectorTest, ArrowsWrapOrStopAtTheEndsAndRedrawOnlyOnAChange) {
    struct Case {
        const char* name;
        bool isLoop;
        std::vector<std::string> texts;
        int first;
        std::string clicks;         // L or R, one per click
        std::vector<int> expected;  // the index after each click
    };
    // In the first case L takes 0 to 2 over the start, and four times R gives 0, 1, 2 and 0 again.
    // Without looping the same L stays at 0, and the third R stays at 2.
    const Case cases[] = {
        {"looping row wraps both ways", true, kThree, 0, "LRRRR", {2, 0, 1, 2, 0}},
        {"non-looping row holds at its ends", false, kThree, 0, "LRRRL", {0, 1, 2, 2, 1}},
        {"looping row of one text never moves", true, kOne, 0, "LR", {0, 0}},
        {"non-looping row of one text never moves", false, kOne, 0, "LR", {0, 0}},
    };
    // One row serves all the cases: Setup replaces its texts, index and looping, and draws the
    // label afresh over a marker left by the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row->Setup("Title", c.texts, c.first, c.isLoop);
        ASSERT_EQ(Shown(*row), c.texts[static_cast<std::size_t>(c.first)]);
        int index = c.first;
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            SCOPED_TRACE("click " + std::to_string(i + 1) + " " + c.clicks[i]);
            row->m_ContentText->SetText(kUntouched);
            if (c.clicks[i] == 'L') {
                ClickL(*row);
            } else {
                ClickR(*row);
            }
            const int next = c.expected[i];
            EXPECT_EQ(row->SelectIndex(), next);
            // When the expected index equals the one before the click, the marker must survive;
            // otherwise the label must show the new text.
            EXPECT_EQ(Shown(*row), next == index ? kUntouched : c.texts[static_cast<std::size_t>(next)]);
            index = next;
        }
    }
}

TEST_F(UISelectorTest, SetupShowsTitleAndChoiceAndWritingTheIndexRedrawsOnlyOnAChange) {
    row->Setup("Water", kThree, 1, true);
    EXPECT_EQ(row->m_TitleText->text(), "Water");
    EXPECT_EQ(Shown(*row), "b");
    EXPECT_EQ(row->SelectIndex(), 1);

    row->m_ContentText->SetText(kUntouched);
    // Writing the index the row already has must leave the marker alone.
    row->SetSelectIndex(1);
    EXPECT_EQ(Shown(*row), kUntouched);
    row->SetSelectIndex(2);
    EXPECT_EQ(Shown(*row), "c");
}

TEST_F(UISelectorTest, ADisabledRowIgnoresItsArrowsAndTakesThemBackOnceWhenEnabled) {
    row->Setup("Title", kThree, 0, true);
    row->SetEnabled(false);
    ClickR(*row);
    EXPECT_EQ(row->SelectIndex(), 0);

    // The row goes on, off and on again: a handler left behind by the disabling would make the
    // next click move by two.
    row->SetEnabled(true);
    row->SetEnabled(false);
    row->SetEnabled(true);
    ClickR(*row);
    EXPECT_EQ(row->SelectIndex(), 1) << "one step per click: the handlers were not added twice";
    EXPECT_EQ(world.log().Count("click R"), 2) << "the button itself took both clicks";
}

TEST_F(UISelectorTest, AnIndexOutsideTheTextsIsReportedNotShown) {
    row->Setup("Title", kThree, 1, true);
    // Valid indices are 0 to 2. The index is stored as given, an error is logged, and the label
    // keeps the last valid choice.
    row->SetSelectIndex(7);
    EXPECT_EQ(row->SelectIndex(), 7) << "a caller's error is not corrected";
    EXPECT_EQ(Shown(*row), "b");
    EXPECT_EQ(world.log().Count(spdlog::level::err, "UISelector on 'Row': index 7 is outside its 3 texts"),
              1);
}

}  // namespace
