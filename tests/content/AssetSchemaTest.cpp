/*
 * Holds the game's asset loader and the JSON Schema files to the same idea of a valid parameter
 * asset. One test validates the shipped assets as they are; the other applies a table of small
 * edits, gives every edited asset to both judges, and compares each verdict with the one the table
 * expects. The loader runs in this process and reports by exception, while the schemas are applied
 * by an external Python script, run once per test over a list of files. Verdicts carry no names,
 * so they are matched to their inputs by position.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/AssetReader.h"
#include "game/framework/EffectParam.h"
#include "game/framework/SEParam.h"
#include "support/ShippedAssets.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using content::ParameterAssets;
using nlohmann::json;

using namespace testing_support::shipped;

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before the loader or the validator opens it.
void WriteJson(const fs::path& path, const json& value) {
    std::ofstream(path, std::ios::binary) << value.dump(2);
}

// Runs the JSON Schema validator (Debian's python3-jsonschema) once over every (schema, document)
// pair; one verdict per pair, "valid" or "invalid: <why>", in order.
std::vector<std::string> ValidateAll(const std::vector<std::pair<fs::path, fs::path>>& pairs,
                                     const fs::path& workDir) {
    const fs::path manifest = workDir / "manifest.tsv";
    {
        // This inner scope closes the manifest before the validator starts; a stream still open
        // could leave the last lines in its buffer.
        std::ofstream out(manifest, std::ios::binary);
        for (const auto& [schema, document] : pairs)
            out << schema.string() << '\t' << document.string() << '\n';
    }
    // With stderr folded into the pipe, a Python traceback ends up in the failure message. The
    // quotes keep paths with spaces in one piece.
    const std::string command =
        fmt::format("'{}' '{}' '{}' 2>&1", FLIPDUEL_PYTHON3, FLIPDUEL_SCHEMA_VALIDATOR, manifest.string());
    std::vector<std::string> verdicts;
    std::string output;
    // Both failure exits use ADD_FAILURE and return an empty list, as a fatal assertion cannot be
    // used in a function that returns a value.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return verdicts;
    }
    // A line longer than the buffer arrives in pieces and is joined again by the appending. The
    // pipe is read to its end before pclose, so the child never waits on a full pipe.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // A non-zero status means that the run itself failed. Invalid documents must still end in
    // status 0, since the bounds test expects many of them.
    const int status = ::pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << command << " failed (python3 with jsonschema is needed; scripts/install-deps.sh "
                      << "installs python3-jsonschema):\n"
                      << output;
        return verdicts;
    }
    // Only lines ended by a newline count: "valid\ninvalid: x\n" gives two verdicts, while text
    // after the last newline is dropped.
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        verdicts.push_back(output.substr(start, end - start));
    }
    EXPECT_EQ(verdicts.size(), pairs.size()) << output;
    return verdicts;
}

// Only the last extension is replaced, so "A.json" maps to "schema/A.schema.json" in the default
// asset directory.
fs::path SchemaOf(const char* file) {
    return ParameterAssets::DefaultDirectory() / "schema" / (fs::path(file).stem().string() + ".schema.json");
}

class AssetSchemaTest : public ::testing::Test {
protected:
    AssetSchemaTest() { content::RegisterContent(); }

    testing_support::TestWorld world;
};

// Each shipped asset names its schema, as editors look it up (relative to the asset), and meets it.
TEST_F(AssetSchemaTest, ShippedAssetsNameAndMeetTheirSchemas) {
    std::vector<std::pair<fs::path, fs::path>> pairs;
    for (const char* file : kFiles) {
        const json asset = ReadShipped(file);
        // Fatal, because operator[] on a const json object requires the key to exist.
        ASSERT_TRUE(asset.contains("$schema")) << file;
        const std::string named = asset["$schema"].get<std::string>();
        EXPECT_EQ(fs::path(named), fs::path("schema") / SchemaOf(file).filename()) << file;
        // The pair uses the path that the asset itself names, so a link that leads nowhere cannot
        // pass unnoticed.
        pairs.emplace_back(ParameterAssets::DefaultDirectory() / named,
                           ParameterAssets::DefaultDirectory() / file);
    }
    const std::vector<std::string> verdicts = ValidateAll(pairs, world.dataDir());
    // Looping over the verdicts rather than the files keeps a failed run, which returns none, from
    // being indexed.
    for (std::size_t i = 0; i < verdicts.size(); ++i) EXPECT_EQ(verdicts[i], "valid") << kFiles[i];
}

// One changed asset: fields set (or, without a value, removed) by JSON pointer, and whether the
// game should load it.
struct Row {
    const char* file;
    // Applied in order to one copy of the asset, so a row can move two fields that depend on each
    // other.
    std::vector<std::pair<std::string, std::optional<json>>> edits;
    bool valid;
};

// Just inside and just outside both ends of a closed range.
void AddRange(std::vector<Row>& rows, const char* file, const std::string& pointer, double min, double max) {
    // For 0 to 180 the rows are 0, -0.001, 180 and 180.001; neighbouring floats near 180 lie only
    // about 0.000015 apart, so 180.001 stays outside even as a float.
    constexpr double kStep = 1e-3;  // well above float rounding at these magnitudes
    rows.push_back({file, {{pointer, min}}, true});
    rows.push_back({file, {{pointer, min - kStep}}, false});
    rows.push_back({file, {{pointer, max}}, true});
    rows.push_back({file, {{pointer, max + kStep}}, false});
}

// A duration the game divides by: 0 is out, the least positive step in.
void AddPositive(std::vector<Row>& rows, const char* file, const std::string& pointer) {
    rows.push_back({file, {{pointer, 0}}, false});
    rows.push_back({file, {{pointer, 1e-3}}, true});
}

// Rows are independent, each starting from the shipped asset, so their order is free. The indices
// in the pointers do rely on the shipped lists having those entries.
std::vector<Row> BoundRows() {
    std::vector<Row> rows;

    for (const char* angle : {"/m_SuccessLandingAngle", "/m_SuccessWarningAngle",
                              "/m_SuccessReversLandingAngle", "/m_SuccessReversWarningAngle"}) {
        AddRange(rows, kRules, angle, 0, 180);
    }
    for (const char* rate :
         {"/m_LandingWarningSuccessRate", "/m_WaterEffect", "/m_SuccessRange", "/m_ReversSuccessRange",
          "/m_EnemyLevelParams/0/m_EquilibriumSuccessRate", "/m_EnemyLevelParams/1/m_PlayerLeadSuccessRate",
          "/m_EnemyLevelParams/2/m_PlayerBehindSuccessRate", "/m_EnemyLevelParams/0/m_PlayerReachSuccessRate",
          "/m_BottleParams/1/m_RotationRate"}) {
        AddRange(rows, kRules, rate, 0, 1);
    }
    AddRange(rows, kRules, "/m_WarningRangeRate", 0, 5);
    AddRange(rows, kRules, "/m_WaterParams/0/m_WaterRate", 0.1, 1);
    // The random volume's own rate is never used, so it has no range.
    rows.push_back({kRules, {{"/m_WaterParams/9/m_WaterRate", -5}}, true});
    rows.push_back({kRules, {{"/m_WaterParams/9/m_WaterRate", 5}}, true});

    // The required lead: at least 1, at most 99, the least not above the greatest.
    rows.push_back({kRules, {{"/m_NeedWinRoundMin", 1}}, true});
    rows.push_back({kRules, {{"/m_NeedWinRoundMin", 0}}, false});
    // Both ends move together so that their order holds and the limit of 99 alone decides, here
    // and in the 100 row below.
    rows.push_back({kRules, {{"/m_NeedWinRoundMin", 99}, {"/m_NeedWinRoundMax", 99}}, true});
    rows.push_back({kRules, {{"/m_NeedWinRoundMin", 100}, {"/m_NeedWinRoundMax", 100}}, false});
    rows.push_back({kRules, {{"/m_NeedWinRoundMax", 99}}, true});
    rows.push_back({kRules, {{"/m_NeedWinRoundMax", 100}}, false});
    rows.push_back({kRules, {{"/m_NeedWinRoundMin", 1}, {"/m_NeedWinRoundMax", 1}}, true});
    // A greatest of 0 is below the least and also below 1. The second is a fixed bound that a
    // schema can state, whereas standard JSON Schema has no way to compare two fields.
    rows.push_back({kRules, {{"/m_NeedWinRoundMin", 1}, {"/m_NeedWinRoundMax", 0}}, false});
    rows.push_back({kRules, {{"/m_NeedWinRoundMin", 2.5}}, false});

    // Lists that may not be empty, and the volumes a random one draws from.
    rows.push_back({kRules, {{"/m_EnemyLevelParams", json::array()}}, false});
    rows.push_back({kRules, {{"/m_BottleParams", json::array()}}, false});
    rows.push_back({kRules, {{"/m_WaterParams", json::array()}}, false});
    rows.push_back({kRules, {{"/m_WaterParams/2/m_NeedPowers/0/m_SuccessPowers", json::array()}}, false});
    rows.push_back({kRules, {{"/m_WaterParams/2/m_NeedPowers/0/m_SuccessPowers", json::array({150})}}, true});
    rows.push_back({kRules, {{"/m_WaterParams/3/m_NeedPowers", std::nullopt}}, false});
    // The list is not empty, but its only volume is random, which leaves nothing to draw from.
    rows.push_back({kRules,
                    {{"/m_WaterParams", json::array({{{"m_WaterName", "Random"}, {"m_IsRandom", true}}})}},
                    false});

    // The editors' pointer to the schema: optional, a string, at the top only; nothing else unknown.
    rows.push_back({kRules, {{"/$schema", std::nullopt}}, true});
    rows.push_back({kRules, {{"/$schema", 3}}, false});
    rows.push_back({kRules, {{"/m_BottleParams/0/$schema", "x"}}, false});
    rows.push_back({kRules, {{"/$schemas", "x"}}, false});
    rows.push_back({kRules, {{"/m_WaterParams/0/m_Extra", 1}}, false});

    for (const char* duration :
         {"/m_WaterMeterChangeDuration", "/m_WaterMeterUpDownDuration", "/m_ThrowGaugeDuration",
          "/m_CountdownInterval", "/m_CountdownStartDuration", "/m_SwipeTouchDownDuration",
          "/m_SwipeSlideDuration", "/m_FinishBgOpenCloseDuration", "/m_FinishInOutDuration",
          "/m_ResultFadeDuration", "/m_BottleResetTime", "/m_WarningDuration", "/m_ReversWarningDuration"}) {
        AddPositive(rows, kMotion, duration);
    }
    // Unlike the durations above, this one may be 0.
    rows.push_back({kMotion, {{"/m_FinishIdleDuration", 0}}, true});
    rows.push_back({kMotion, {{"/m_BottleOffsetPosition", json::array({0, 0})}}, false});
    rows.push_back({kMotion, {{"/m_BottleOffsetRotation", json::array({90, 0, 0})}}, false});
    rows.push_back({kMotion, {{"/m_WarningSuccessCurve", json::array()}}, false});
    rows.push_back({kMotion, {{"/m_WarningFailureCurve/0/value", std::nullopt}}, false});

    AddPositive(rows, kTouch, "/m_FlickMaxTime");
    // Each component has to be positive on its own: the flick rows test the first, the swipe rows
    // the second.
    rows.push_back({kTouch, {{"/m_FlickMinRange", json::array({1e-3, 30})}}, true});
    rows.push_back({kTouch, {{"/m_FlickMinRange", json::array({0, 30})}}, false});
    rows.push_back({kTouch, {{"/m_SwipeMinRange", json::array({50, 0})}}, false});
    rows.push_back({kTouch, {{"/m_SwipeMinRange", json::array({50})}}, false});

    // The release scene must be present and named, while an empty debug scene name is accepted.
    rows.push_back({kBoot, {{"/m_ReleaseSceneName", ""}}, false});
    rows.push_back({kBoot, {{"/m_ReleaseSceneName", std::nullopt}}, false});
    rows.push_back({kBoot, {{"/m_DebugSceneName", ""}}, true});

    AddPositive(rows, kGauge, "/m_SuccessDatas/0/m_WaterDatas/0/m_CursorMoveDuration");
    AddRange(rows, kGauge, "/m_SuccessDatas/1/m_WaterDatas/3/m_SuccessRate", 0.5, 1);
    AddRange(rows, kGauge, "/m_SuccessDatas/0/m_WaterDatas/8/m_ReversSuccessRate", 0.5, 1);
    AddPositive(rows, kGauge, "/m_FadeoutDuration");

    // The enumerations, member by member, and the first value past the last member (whose name
    // is its number).
    for (int i = 0;; ++i) {
        // EnumName gives the bare number for a value without a name, which ends the loop. With
        // three members, 0 to 2 are expected to load, then "3" is added as a refused row. New
        // members are picked up by themselves as long as the values run from 0 without gaps.
        const std::string name = game::EnumName(static_cast<game::SEParam::SEType>(i));
        const bool member = name != std::to_string(i);
        rows.push_back({kSE, {{"/m_SoundEffects/0/m_SEType", name}}, member});
        if (!member) break;
    }
    // An empty clip is allowed but a missing key is not; for the effect templates below both are
    // refused.
    rows.push_back({kSE, {{"/m_SoundEffects/0/m_Clip", ""}}, true});
    rows.push_back({kSE, {{"/m_SoundEffects/1/m_Clip", std::nullopt}}, false});
    for (int i = 0;; ++i) {
        const std::string name = game::EnumName(static_cast<game::EffectParam::EffectType>(i));
        const bool member = name != std::to_string(i);
        rows.push_back({kEffect, {{"/m_Effects/0/m_EffectType", name}}, member});
        if (!member) break;
    }
    rows.push_back({kEffect, {{"/m_Effects/2/m_Template", ""}}, false});
    rows.push_back({kEffect, {{"/m_Effects/2/m_Template", std::nullopt}}, false});
    return rows;
}

std::string Describe(const Row& row) {
    std::string text = row.file;
    for (const auto& [pointer, value] : row.edits) {
        text += " " + pointer + (value ? " = " + value->dump() : " removed");
    }
    return text;
}

// For every rule that a schema can state, the game's loader and the schema agree on the values
// just inside and just outside each bound.
TEST_F(AssetSchemaTest, LoaderAndSchemaAgreeAtEveryBound) {
    const fs::path loaderDir = world.dataDir() / "loader";
    const fs::path schemaDir = world.dataDir() / "schema";
    fs::create_directories(loaderDir);
    fs::create_directories(schemaDir);
    // The loader gets a directory with the full set, so with one file edited at a time a refusal
    // can only come from that edit.
    for (const char* file : kFiles) WriteJson(loaderDir / file, ReadShipped(file));

    const std::vector<Row> rows = BoundRows();
    std::vector<std::string> loaderVerdicts;
    std::vector<std::pair<fs::path, fs::path>> pairs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        json asset = ReadShipped(row.file);
        for (const auto& [pointer, value] : row.edits) {
            const json::json_pointer at(pointer);
            if (value) {
                // Assigning through a pointer creates a missing object key, which is how the rows
                // with unknown fields add theirs.
                asset[at] = *value;
            } else {
                // For "/m_WarningFailureCurve/0/value" this erases "value" from the object at
                // "/m_WarningFailureCurve/0". Erasing by name works on objects only, so a row
                // cannot remove a list element this way.
                asset[at.parent_pointer()].erase(at.back());
            }
        }
        WriteJson(loaderDir / row.file, asset);
        // Only AssetError counts as a refusal; any other exception escapes and fails the test.
        try {
            const ParameterAssets assets(loaderDir);
            loaderVerdicts.emplace_back("valid");
        } catch (const engine::AssetError& e) {
            loaderVerdicts.push_back(std::string("invalid: ") + e.what());
        }
        // Puts the shipped file back, or this edit would spoil later rows that change another
        // file.
        WriteJson(loaderDir / row.file, ReadShipped(row.file));

        // One document per row, since the validator reads them only after the loop has ended.
        const fs::path document = schemaDir / fmt::format("row{}.json", i);
        WriteJson(document, asset);
        pairs.emplace_back(SchemaOf(row.file), document);
    }

    const std::vector<std::string> schemaVerdicts = ValidateAll(pairs, world.dataDir());
    ASSERT_EQ(schemaVerdicts.size(), rows.size());
    const auto accepted = [](const std::string& verdict) { return verdict == "valid"; };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(Describe(rows[i]));
        // Each judge is held to the expected value, so the two agreeing on a wrong answer fails as
        // well.
        EXPECT_EQ(accepted(loaderVerdicts[i]), rows[i].valid) << "loader: " << loaderVerdicts[i];
        EXPECT_EQ(accepted(schemaVerdicts[i]), rows[i].valid) << "schema: " << schemaVerdicts[i];
    }
}

}  // namespace
