/*
 * Runs AssetReader over small JSON texts by way of one sample asset. ReadSample reads and checks
 * the fields, ErrorOf turns a thrown AssetError into its text, and the tests compare the resulting
 * values or messages. Parsing from disk is tested separately, with a truncated file and an absent
 * one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetReader.h"
#include "support/TestWorld.h"

namespace {

struct Sample {
    // The defaults satisfy the rules in ReadSample, so a text that names one field can fail only
    // through that field.
    float speed = 1.0f;
    int count = 2;
    std::vector<float> powers{1.0f};
    engine::AnimationCurve curve;
};

// RejectUnknownKeys takes no list of names, so the known fields must come from the reads before
// it; it has to stay last.
void ReadSample(engine::AssetReader& r, Sample& s) {
    r.Read("speed", s.speed);
    r.Read("count", s.count);
    r.Read("powers", s.powers);
    r.Read("curve", s.curve);
    r.RequirePositive("speed", s.speed);
    r.RequireMinSize("powers", s.powers.size(), 1);
    r.RejectUnknownKeys();
}

// Gives an empty string when nothing is thrown, so a text that is wrongly accepted fails the
// comparison with its expected message.
std::string ErrorOf(const std::string& text) {
    try {
        Sample s;
        const nlohmann::json json = nlohmann::json::parse(text);
        engine::AssetReader r(json, "Sample.json");
        ReadSample(r, s);
    } catch (const engine::AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(AssetReaderTest, ReadsFieldsAndKeepsDefaultsOfMissingOnes) {
    Sample s;
    const nlohmann::json json = nlohmann::json::parse(R"({"$schema": "x", "speed": 2.5,
        "curve": [{"time": 0, "value": 1}, {"time": 1, "value": 0, "inTangent": -1}]})");
    engine::AssetReader r(json, "Sample.json");
    ReadSample(r, s);
    EXPECT_FLOAT_EQ(s.speed, 2.5f);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.curve.length(), 2);
    // Only the second key states a tangent, which also shows that tangents may be left out.
    EXPECT_FLOAT_EQ(s.curve.keys()[1].inTangent, -1.0f);
}

TEST(AssetReaderTest, EachBrokenRuleNamesFileFieldAndRule) {
    // Nested fields are reported by path with indices from zero: the bad second entry of powers is
    // "powers[1]".
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"speed": "fast"})", "Sample.json: speed: must be a number (is \"fast\")"},
        {R"({"count": 1.5})", "Sample.json: count: must be an integer (is 1.5)"},
        {R"({"speed": 0})", "Sample.json: speed: must be greater than 0 (is 0)"},
        {R"({"powers": []})", "Sample.json: powers: needs at least 1 entries (has 0)"},
        {R"({"powers": [1, "x"]})", "Sample.json: powers[1]: must be a number (is \"x\")"},
        {R"({"sped": 1})", "Sample.json: sped: is not a field of this asset"},
        // Only the top level's "$schema" is the schema's name, and it is a string.
        {R"({"$schema": 3})", "Sample.json: $schema: must be a string (is 3)"},
        {R"({"$Schema": "x"})", "Sample.json: $Schema: is not a field of this asset"},
        {R"({"curve": [{"time": 0, "value": 1, "$schema": "x"}]})",
         "Sample.json: curve[0].$schema: is not a field of this asset"},
        {R"({"curve": [{"time": 1, "value": 0}, {"time": 0, "value": 1}]})",
         "Sample.json: curve: keys must be in ascending order of time"},
        {R"({"curve": [{"value": 0}]})", "Sample.json: curve[0].time: is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ErrorOf(c.json), c.message);
    }
}

TEST(AssetReaderTest, MalformedOrMissingFileIsAnAssetError) {
    testing_support::TestWorld world;
    const auto file = world.dataDir() / "Broken.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ParseFile opens the file.
    std::ofstream(file) << "{\"speed\": 1,";
    try {
        (void)engine::AssetReader::ParseFile(file);
        FAIL() << "expected an AssetError";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json: malformed JSON"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)engine::AssetReader::ParseFile(world.dataDir() / "Missing.json"), engine::AssetError);
}

}  // namespace
