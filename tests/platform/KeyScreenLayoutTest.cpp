#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Screenshot.h"
#include "platform/WindowRun.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::IsOnPath;
using testing_support::Screenshot;
using testing_support::WindowRun;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] float xMax() const { return x + w; }
    [[nodiscard]] float yMax() const { return y + h; }
};

// Half a pixel of slack for rounding in the UI's float maths.
constexpr float kSlack = 0.5f;

bool Inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMax() <= outer.yMax() + kSlack;
}

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.xMax() - kSlack && b.x < a.xMax() - kSlack && a.y < b.yMax() - kSlack && b.y < a.yMax() - kSlack;
}

Box ToBox(const nlohmann::json& r) {
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// One key screen as the app dumped it: the rectangles of what is drawn, by path.
struct KeyScreen {
    int width = 0, height = 0;
    Box safe;
    struct Widget {
        std::string path;
        Box box;
        bool button = false;
        bool drawn = false;  // it, or something under it, shows with some alpha
    };
    std::vector<Widget> widgets;

    // The drawn widgets whose path ends in "/name" (or is "name").
    [[nodiscard]] std::vector<const Widget*> Find(const std::string& name) const {
        std::vector<const Widget*> found;
        for (const Widget& w : widgets) {
            const bool match = w.path == name || (w.path.size() > name.size() &&
                                                  w.path.compare(w.path.size() - name.size() - 1, std::string::npos,
                                                                 "/" + name) == 0);
            if (match && w.drawn) found.push_back(&w);
        }
        return found;
    }
};

KeyScreen Load(const fs::path& file) {
    KeyScreen screen;
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "no rectangles at " << file;
        return screen;
    }
    const nlohmann::json doc = nlohmann::json::parse(in);
    screen.width = doc["screen"][0].get<int>();
    screen.height = doc["screen"][1].get<int>();
    screen.safe = ToBox(doc["safeArea"]);
    std::map<std::string, float> alphaUnder;  // the largest drawn alpha at or below each path
    for (const auto& r : doc["rects"]) {
        const std::string path = r["path"].get<std::string>();
        const float alpha = r["alpha"].get<float>();
        for (std::size_t cut = path.size(); cut != std::string::npos && cut > 0; cut = path.rfind('/', cut - 1)) {
            float& under = alphaUnder[path.substr(0, cut)];
            under = std::max(under, alpha);
        }
        screen.widgets.push_back({path, ToBox(r["rect"]), r["button"].get<bool>(), false});
    }
    for (KeyScreen::Widget& w : screen.widgets) w.drawn = alphaUnder[w.path] > 0.01f;
    return screen;
}

struct Shape {
    const char* name;
    int width, height;
    bool notch;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height << (shape.notch ? " with a notch" : "");
}

// Each moment's widgets that carry something for the player, and the pairs of them that must
// not overlap. A name stands for every drawn widget of that name (each row's arrows, say).
struct Moment {
    const char* file;
    std::vector<std::string> widgets;
    std::vector<std::pair<std::string, std::string>> apart;
};

const std::vector<std::string> kPlayWidgets = {"SuccessCount", "ThrowGauge", "WaterMeter", "PowerGauge",
                                               "SwipeGuide", "SwipeHint"};

std::vector<std::pair<std::string, std::string>> AllPairs(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i; j < names.size(); ++j) pairs.emplace_back(names[i], names[j]);
    return pairs;
}

std::vector<Moment> Moments() {
    const std::vector<std::string> setting = {"Heading", "Wins", "Title", "Content", "LButton", "RButton",
                                              "StartButton"};
    std::vector<std::string> countdown = kPlayWidgets;
    countdown.push_back("Count");
    std::vector<std::string> finish = kPlayWidgets;
    finish.push_back("Caption");
    const auto withBanner = [](const std::string& banner) {
        std::vector<std::pair<std::string, std::string>> pairs = AllPairs(kPlayWidgets);
        // A banner may cover the play, but never the score.
        pairs.emplace_back(banner, "SuccessCount");
        pairs.emplace_back(banner, "ThrowGauge");
        return pairs;
    };
    return {
        {"setting", setting, AllPairs(setting)},
        {"countdown", countdown, withBanner("Count")},
        {"aiming", kPlayWidgets, AllPairs(kPlayWidgets)},
        {"flight", kPlayWidgets, AllPairs(kPlayWidgets)},
        {"landing", kPlayWidgets, AllPairs(kPlayWidgets)},
        {"finish", finish, withBanner("Bg")},
        {"result-won", {"ResultImage", "NextButton", "SuccessCount"}, AllPairs({"ResultImage", "NextButton"})},
    };
}

class KeyScreenLayoutTest : public ::testing::TestWithParam<Shape> {};

// The bot plays one match in a real window of each shape; the app writes each key screen's
// picture and rectangles as it draws them. Every widget that tells the player something lies
// inside the window and its safe area, none covers another that matters, and every button is
// at least 48 points in each direction at the 540-point-wide default, larger in proportion on a
// bigger screen.
TEST_P(KeyScreenLayoutTest, EveryKeyScreenFitsTheSafeAreaWithoutOverlapsAndWithFingerSizedButtons) {
    if (!IsOnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const Shape& shape = GetParam();
    const WindowRun run(std::string("flipduel-layout-") + shape.name + "-", WindowRun::FirstDisplay(5000),
                        "1200x2000x24");
    const fs::path& dir = run.folder();
    fs::create_directories(dir / "data");
    const WindowRun::Outcome outcome = run.Run(
        "--autoplay=perfect --seed 1 --frames 20000 --window " + std::to_string(shape.width) + "x" +
        std::to_string(shape.height) + (shape.notch ? " --notch" : "") + " --data-dir " +
        WindowRun::Quoted(dir / "data") + " --key-screens " + WindowRun::Quoted(dir));
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << outcome.output;

    const float minButton = 48.0f * static_cast<float>(std::min(shape.width, shape.height)) / 540.0f;
    for (const Moment& moment : Moments()) {
        SCOPED_TRACE(moment.file);
        const KeyScreen screen = Load(dir / (std::string(moment.file) + ".json"));
        ASSERT_EQ(screen.width, shape.width);
        ASSERT_EQ(screen.height, shape.height);
        const Box window{0.0f, 0.0f, static_cast<float>(shape.width), static_cast<float>(shape.height)};
        EXPECT_TRUE(Inside(screen.safe, window));
        if (shape.notch) {
            EXPECT_LT(screen.safe.h, window.h) << "the notch and the home bar are kept out";
        }

        for (const std::string& name : moment.widgets) {
            const std::vector<const KeyScreen::Widget*> found = screen.Find(name);
            // These show only at some moments; the rest always.
            if (name != "SwipeGuide" && name != "SwipeHint" && name != "WaterMeter" && name != "PowerGauge") {
                EXPECT_FALSE(found.empty()) << name << " is not shown";
            }
            for (const KeyScreen::Widget* w : found) {
                EXPECT_TRUE(Inside(w->box, screen.safe)) << w->path << " leaves the safe area";
            }
        }
        for (const auto& [first, second] : moment.apart) {
            for (const KeyScreen::Widget* a : screen.Find(first)) {
                for (const KeyScreen::Widget* b : screen.Find(second)) {
                    if (a == b) continue;
                    EXPECT_FALSE(Overlap(a->box, b->box)) << a->path << " overlaps " << b->path;
                }
            }
        }
        int buttons = 0;
        for (const KeyScreen::Widget& w : screen.widgets) {
            if (!w.button || !w.drawn) continue;
            ++buttons;
            EXPECT_TRUE(Inside(w.box, screen.safe)) << w.path << " leaves the safe area";
            EXPECT_GE(w.box.w, minButton - kSlack) << w.path;
            EXPECT_GE(w.box.h, minButton - kSlack) << w.path;
        }
        const std::string file = moment.file;
        if (file == "setting") {
            EXPECT_EQ(buttons, 9) << "four rows of two arrows and the start button";
        } else if (file == "result-won") {
            EXPECT_EQ(buttons, 1) << "the next button";
        }

        const Screenshot picture(dir / (file + ".png"));
        ASSERT_TRUE(picture.loaded());
        EXPECT_EQ(picture.width(), shape.width);
        EXPECT_EQ(picture.height(), shape.height);
        EXPECT_GT(picture.DistinctColours(0, picture.height()), 64u) << "a drawn frame";
        if (file == "setting") {
            // The start button's rectangle is where its orange is drawn (the picture's rows count from the top).
            const std::vector<const KeyScreen::Widget*> start = screen.Find("StartButton");
            ASSERT_EQ(start.size(), 1u);
            const Box& b = start.front()->box;
            const unsigned char* p = picture.pixel(static_cast<int>(b.x + 0.1f * b.w),
                                                   shape.height - 1 - static_cast<int>(b.y + 0.5f * b.h));
            EXPECT_GT(p[0], 200) << "orange";
            EXPECT_LT(p[2], 90) << "orange";
        }
    }
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeyScreenLayoutTest,
                         ::testing::Values(Shape{"Phone", 540, 960, false}, Shape{"Notched", 540, 1170, true},
                                           Shape{"Tablet", 768, 1024, false}, Shape{"Landscape", 960, 540, false},
                                           Shape{"FullHd", 1080, 1920, false}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
