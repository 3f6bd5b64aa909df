/*
 * Reads the engine's sources as text and fails on an include that does not point to a lower layer.
 * The folder of each file gives its layer, and each quoted engine include is looked up in the same
 * table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each engine folder's layer: a folder includes only folders of lower layers, so no two ever
// include each other. A new folder needs its place here, or the test fails.
const std::map<std::string, int> kLayerOf = {
    {"core", 0},  {"physics", 1},   {"input", 1},  {"anim", 1}, {"fx", 1},
    {"audio", 1}, {"analytics", 1}, {"render", 2}, {"ui", 3},   {"platform", 4},
};

TEST(EngineFoldersTest, EachFolderIncludesOnlyTheLayersBelowIt) {
    const fs::path engine = fs::path(FLIPDUEL_SOURCE_DIR) / "engine";
    // Captures the folder after "engine/". Includes in angle brackets, or from outside the engine,
    // do not match.
    const std::regex include(R"re(^\s*#\s*include\s+"engine/([^/"]+)/)re");
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(engine)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        ++files;
        // The first part of the relative path: ui/Canvas.h gives ui, and deeper subfolders count
        // as ui too.
        const std::string folder = fs::relative(path, engine).begin()->string();
        const auto from = kLayerOf.find(folder);
        ASSERT_NE(from, kLayerOf.end()) << "engine/" << folder << " has no layer in this test";
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include) || m[1] == folder) continue;
            const auto to = kLayerOf.find(m[1]);
            // Strictly lower, so physics (1) may include core (0) but not audio (1). An unknown
            // folder fails as well.
            const bool below = to != kLayerOf.end() && to->second < from->second;
            EXPECT_TRUE(below) << fs::relative(path, engine.parent_path()).string() << ":" << number
                               << ": engine/" << folder << " includes engine/" << m[1].str()
                               << ", which is not below it";
        }
    }
    // Without this, an empty source folder would pass.
    EXPECT_GT(files, 0) << "no engine sources under " << engine;
}

}  // namespace
