/*
 * Follows a parameter edit from the JSON document to the live assets and to disk. A test changes a
 * document held by the tuning object, stages it so that it is checked, lets ApplyDue hand it to
 * the live assets, and calls Save to write it out. The live assets keep their old values until
 * ApplyDue runs. Saves go to a copy of the asset folder, so the shipped files remain the expected
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/AssetJsonWriter.h"
#include "content/Content.h"
#include "content/ParameterTuning.h"
#include "engine/core/ReadAsset.h"
#include "support/AssetFolderCopy.h"
#include "support/TestWorld.h"

namespace {

using Id = content::ParameterTuning::Id;
using testing_support::AssetFolderCopy;
namespace shipped = testing_support::shipped;

// JSON pointer indices count from zero, so this is the value read back as
// SuccessDatas()[1].Waters()[2].SuccessRate().
constexpr const char* kCentre = "/m_SuccessDatas/1/m_WaterDatas/2/m_SuccessRate";

class ParameterTuningTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, whatever this list says: live must come
    // before copy and tuning, which both take it.
    ParameterTuningTest() : live(Prepare()), copy("flipduel-tuning", live), tuning(live, copy.folder()) {}

    // Static because it runs while the fixture is still being built. Content is registered before
    // the assets are loaded.
    static content::ParameterAssets& Prepare() {
        content::RegisterContent();
        return content::ParameterAssets::Load();
    }

    testing_support::TestWorld world;
    content::ParameterAssets& live;
    AssetFolderCopy copy;
    content::ParameterTuning tuning;
};

TEST_F(ParameterTuningTest, EveryShippedAssetIsWrittenBackByteForByte) {
    for (content::ParameterTuning::Asset& asset : tuning.assets()) {
        SCOPED_TRACE(asset.file);
        const std::string shippedText =
            testing_support::ReadFile(content::ParameterAssets::DefaultDirectory() / asset.file);
        // The whole text is compared, so key order, spacing and number formatting must all survive
        // the round trip.
        EXPECT_EQ(content::AssetJsonWriter::Write(asset.document), shippedText);
        // Save returns an empty string on success and the reason otherwise.
        EXPECT_EQ(tuning.Save(asset.id), "");
        EXPECT_EQ(testing_support::ReadFile(copy / asset.file), shippedText)
            << "an unchanged save changes nothing";
        EXPECT_FALSE(asset.pending);
    }
}

TEST_F(ParameterTuningTest, AnEditAppliesAtTheNextTickAndSavedReadsBackTheSameValues) {
    auto& asset = tuning.asset(Id::Gauge);
    asset.document[nlohmann::ordered_json::json_pointer(kCentre)] = 0.75;
    asset.document["m_FadeoutDuration"] = 0.35;
    ASSERT_TRUE(tuning.StageDocument(Id::Gauge)) << asset.message;
    EXPECT_FLOAT_EQ(live.powerGaugeParam().FadeoutDuration(), 0.5f) << "waits for the next tick";
    tuning.ApplyDue();
    EXPECT_FLOAT_EQ(live.powerGaugeParam().SuccessDatas()[1].Waters()[2].SuccessRate(), 0.75f);
    EXPECT_FLOAT_EQ(live.powerGaugeParam().FadeoutDuration(), 0.35f);

    ASSERT_EQ(tuning.Save(Id::Gauge), "");
    const std::string saved = testing_support::ReadFile(copy / shipped::kGauge);
    // The characters after each number pin the layout as well as the value. They also show that
    // 0.35 is written in its short form, not as the longer digits of a float widened to double.
    EXPECT_NE(saved.find("\"m_SuccessRate\": 0.75, "), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"m_FadeoutDuration\": 0.35\n"), std::string::npos) << saved;
    // Assets read afresh from the folder prove that the file holds the edit, not just memory.
    const content::ParameterAssets reloaded(copy.folder());
    EXPECT_FLOAT_EQ(reloaded.powerGaugeParam().SuccessDatas()[1].Waters()[2].SuccessRate(), 0.75f);
    EXPECT_FLOAT_EQ(reloaded.powerGaugeParam().FadeoutDuration(), 0.35f);
}

TEST_F(ParameterTuningTest, AnInvalidEditIsRefusedWithTheLoadersMessageAndNeitherAppliedNorSaved) {
    auto& asset = tuning.asset(Id::Gauge);
    const std::string before = testing_support::ReadFile(copy / shipped::kGauge);
    asset.document[nlohmann::ordered_json::json_pointer(kCentre)] = 0.3;
    const std::string text = content::AssetJsonWriter::Write(asset.document);
    std::string loaderMessage;
    try {
        // Runs the loader directly on the same text to get the message that staging must repeat
        // word for word.
        static_cast<void>(engine::ReadAsset<game::PowerGaugeParam>(text, (copy / shipped::kGauge).string(),
                                                                   live.gameLevelDesignParam()));
    } catch (const engine::AssetError& e) {
        loaderMessage = e.what();
    }
    // Had the loader accepted 0.3, the message would be empty and the test would stop here.
    ASSERT_NE(loaderMessage.find("m_SuccessDatas[1].m_WaterDatas[2].m_SuccessRate"), std::string::npos)
        << loaderMessage;

    EXPECT_FALSE(tuning.StageDocument(Id::Gauge));
    EXPECT_EQ(asset.message, loaderMessage);
    // A refused document must leave nothing to apply, so the live rate stays at 0.59.
    tuning.ApplyDue();
    EXPECT_FLOAT_EQ(live.powerGaugeParam().SuccessDatas()[1].Waters()[2].SuccessRate(), 0.59f);
    EXPECT_EQ(tuning.Save(Id::Gauge), "not saved: " + loaderMessage);
    EXPECT_EQ(testing_support::ReadFile(copy / shipped::kGauge), before);

    // Put right, the message goes.
    asset.document[nlohmann::ordered_json::json_pointer(kCentre)] = 0.59;
    EXPECT_TRUE(tuning.StageDocument(Id::Gauge));
    EXPECT_EQ(asset.message, "");
}

TEST_F(ParameterTuningTest, ARuleBookThatTheGaugeTableNoLongerFitsIsRefusedWithTheGaugesMessage) {
    // A reference into the document, so the push below edits the staged asset itself.
    auto& waters = tuning.asset(Id::Rules).document["m_WaterParams"];
    waters.push_back(waters.front());  // an eleventh fixed volume, which the gauge table has no entry for
    EXPECT_FALSE(tuning.StageDocument(Id::Rules));
    // Only the rules changed, yet the message names the gauge file: staging one asset also checks
    // another that depends on it.
    EXPECT_NE(tuning.asset(Id::Rules).message.find(shipped::kGauge), std::string::npos)
        << tuning.asset(Id::Rules).message;
    EXPECT_NE(tuning.asset(Id::Rules).message.find("m_SuccessDatas"), std::string::npos);
}

}  // namespace
