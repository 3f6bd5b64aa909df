/*
 * Checks the option list apart from the setting scene: rows are added with a callback each,
 * changed by clicks on their arrows, and handed to the callbacks by Apply. The tests record each
 * callback as a pair of row name and index, so one comparison covers which rows were applied, with
 * what, and in what order. The start button is checked for passing on a click exactly once after
 * the list is switched off and on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SettingListFixture.h"

namespace {

using game::GameSettingUI;
using game::UISelector;
using setting_test::SettingListFixture;
using Applied = std::vector<std::pair<std::string, std::int32_t>>;

class GameSettingUITest : public SettingListFixture, public ::testing::Test {
protected:
    GameSettingUITest() {
        // The list is built without rows, so each test adds just those it needs.
        world.LoadScene("List", [this] { ui = &BuildList(); });
        world.Step();
    }

    // A callback that records the row's name and the index it was given.
    engine::Delegate<std::int32_t> Recorder(std::string name) {
        return engine::Delegate<std::int32_t>::From(
            [this, name](std::int32_t index) { applied.emplace_back(name, index); });
    }

    GameSettingUI* ui = nullptr;
    Applied applied;
};

TEST_F(GameSettingUITest, RowsStandInCallOrderBeforeTheContainersLastChild) {
    ui->AddSelector("First", {"a", "b"}, 1, true, Recorder("First"));
    ui->AddSelector("Second", {"c"}, 0, false, Recorder("Second"));
    ui->AddSelector("Third", {"d", "e", "f"}, 2, true, Recorder("Third"));

    // Three rows and the start button, which the fixture put in before any row.
    ASSERT_EQ(container->childCount(), 4);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"First", "b"}, {"Second", "c"}, {"Third", "f"}};
    for (int i = 0; i < 3; ++i) {
        const UISelector& row = Row(i);
        EXPECT_EQ(row.m_TitleText->text(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(Shown(row), expected[static_cast<std::size_t>(i)].second);
    }
    EXPECT_EQ(container->GetChild(3)->gameObject().name(), "StartButton");
    EXPECT_TRUE(applied.empty()) << "adding a row writes nothing";
}

TEST_F(GameSettingUITest, ApplyHandsEveryRowItsOwnIndexInOrderOfAddition) {
    ui->AddSelector("Level", {"Easy", "Normal", "Hard"}, 0, true, Recorder("Level"));
    ui->AddSelector("Silent", {"x", "y"}, 0, true, {});  // no callback: skipped
    ui->AddSelector("Water", {"10%", "20%", "30%"}, 1, true, Recorder("Water"));

    // Left from index 0 wraps to 2, as the row was added as looping.
    ClickL(Row(0));  // Hard
    EXPECT_TRUE(applied.empty()) << "arrows change only the row";

    ui->Apply();
    EXPECT_EQ(applied, (Applied{{"Level", 2}, {"Water", 1}})) << "unchanged rows are applied too";
}

TEST_F(GameSettingUITest, EnablingTheListAgainLeavesOneStartHandler) {
    int starts = 0;
    ui->OnClickStartAction.Add(engine::Delegate<>::From([&starts] { ++starts; }));
    // If disabling left the handler in place, enabling would add a second one and a single click
    // would count 2.
    ui->SetEnabled(false);
    ui->SetEnabled(true);

    Click(*startButton);
    EXPECT_EQ(starts, 1);

    ui->SetEnabled(false);
    Click(*startButton);
    EXPECT_EQ(starts, 1) << "a disabled list passes no clicks on";
}

}  // namespace
