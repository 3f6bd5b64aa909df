/*
 * Lets the parameter assets change while the program runs, from edited documents or from files
 * changed on disk. StageDocument and StageText both pass the new text through Validate, which
 * parks the typed value in Pending; PreUpdate later moves it into the live set. A refused text
 * leaves the live and the waiting values as they were. For each asset, liveText is the last
 * accepted text, applied or still waiting, and savedText is the last text read from or written to
 * disk.
 */
#include "content/ParameterTuning.h"

#include <exception>
#include <utility>

#include "content/AssetJsonWriter.h"
#include "content/GameSettingScene.h"
#include "content/MainGameScene.h"
#include "content/RegisteredAssetNames.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Debug.h"
#include "engine/core/ReadAsset.h"
#include "engine/core/Runtime.h"
#include "game/data/AtomicFileWrite.h"
#include "game/data/FileSystem.h"

namespace content {

// The validated values that wait for their moment.
struct ParameterTuning::Pending {
    // An empty optional means that nothing waits. A newer accepted value overwrites a waiting one,
    // so only the latest reaches the live set.
    std::optional<game::GameLevelDesignParam> rules;
    std::optional<game::MotionParam> motion;
    std::optional<game::SEParam> se;
    std::optional<game::EffectParam> effect;
    std::optional<game::TouchParam> touch;
    std::optional<game::BootOptionParam> boot;
    std::optional<game::PowerGaugeParam> gauge;
};

namespace {

using Id = ParameterTuning::Id;
using Timing = ParameterTuning::Timing;

// The timing is only recorded here: ApplyDue does not read it but makes the same split in its own
// code, so change both together.
ParameterTuning::Asset MakeAsset(Id id, const char* file, Timing timing) {
    ParameterTuning::Asset asset{.id = id,
                                 .file = file,
                                 .timing = timing,
                                 .document = {},
                                 .liveText = {},
                                 .savedText = {},
                                 .message = {},
                                 .refusedOnDisk = false,
                                 .pending = false};
    return asset;
}

}  // namespace

ParameterTuning::ParameterTuning(ParameterAssets& live, std::filesystem::path folder)
    : m_Live(live),
      m_Folder(folder.empty() ? live.directory() : std::move(folder)),
      m_Assets{MakeAsset(Id::Rules, ParameterAssets::kGameLevelDesignParamFile, Timing::BetweenMatches),
               MakeAsset(Id::Motion, ParameterAssets::kMotionParamFile, Timing::NextTick),
               MakeAsset(Id::SE, ParameterAssets::kSEParamFile, Timing::NextTick),
               MakeAsset(Id::Effect, ParameterAssets::kEffectParamFile, Timing::NextTick),
               MakeAsset(Id::Touch, ParameterAssets::kTouchParamFile, Timing::NextTick),
               MakeAsset(Id::Boot, ParameterAssets::kBootOptionParamFile, Timing::NextTick),
               MakeAsset(Id::Gauge, ParameterAssets::kPowerGaugeParamFile, Timing::NextTick)},
      m_Pending(std::make_unique<Pending>()) {
    for (Asset& asset : m_Assets) {
        // The texts come from the tuning folder, not from the live objects, and nothing is staged
        // here. A folder other than the live set's must therefore hold the same values for
        // liveText to describe what is in use.
        asset.savedText = engine::AssetReader::ReadText(FilePath(asset));
        asset.liveText = asset.savedText;
        asset.document = nlohmann::ordered_json::parse(asset.savedText);
    }
}

// Defined here because destroying the unique_ptr needs the complete Pending type.
ParameterTuning::~ParameterTuning() = default;

void ParameterTuning::WatchFolder() {
    m_Watcher.emplace(m_Folder);
}

std::string ParameterTuning::FilePath(const Asset& asset) const {
    return (m_Folder / asset.file).string();
}

// Throws engine::AssetError on a refused text. Each case assigns its pending value only after its
// reads have succeeded, so a throw leaves the older waiting value in place.
void ParameterTuning::Validate(Asset& asset, const std::string& text) {
    const std::string file = FilePath(asset);
    Pending& pending = *m_Pending;
    const Asset& gaugeAsset = this->asset(Id::Gauge);
    const RegisteredAssetNames names;
    using engine::ReadAsset;
    switch (asset.id) {
        case Id::Rules: {
            auto rules = ReadAsset<game::GameLevelDesignParam>(text, file, names);
            // The gauge's table is indexed by the rule book's bottles and volumes: the one in use
            // (or waiting) must still fit.
            static_cast<void>(
                ReadAsset<game::PowerGaugeParam>(gaugeAsset.liveText, FilePath(gaugeAsset), rules));
            pending.rules = std::move(rules);
            break;
        }
        case Id::Motion:
            pending.motion = ReadAsset<game::MotionParam>(text, file);
            break;
        case Id::SE:
            pending.se = ReadAsset<game::SEParam>(text, file, names);
            break;
        case Id::Effect:
            pending.effect = ReadAsset<game::EffectParam>(text, file, names);
            break;
        case Id::Touch:
            pending.touch = ReadAsset<game::TouchParam>(text, file);
            break;
        case Id::Boot:
            pending.boot = ReadAsset<game::BootOptionParam>(text, file);
            break;
        case Id::Gauge:
            // With a rule book waiting, the gauge has to fit that one, because ApplyDue puts the
            // rules in first.
            pending.gauge = ReadAsset<game::PowerGaugeParam>(
                text, file, pending.rules ? *pending.rules : m_Live.gameLevelDesignParam());
            break;
    }
}

// On refusal the document keeps the rejected edit, so editing can go on from there, while liveText
// stays at the last accepted text.
bool ParameterTuning::StageDocument(Id id) {
    Asset& asset = this->asset(id);
    const std::string text = AssetJsonWriter::Write(asset.document);
    // The comparison is with the accepted text, not the applied one. If 5 is edited to 6 and back
    // before the next PreUpdate, liveText holds the 6, so the 5 is staged again and replaces it.
    if (text == asset.liveText) {
        asset.message.clear();
        return true;
    }
    try {
        Validate(asset, text);
    } catch (const engine::AssetError& e) {
        asset.message = e.what();
        asset.refusedOnDisk = false;
        return false;
    }
    asset.message.clear();
    asset.refusedOnDisk = false;
    asset.liveText = text;
    asset.pending = true;
    return true;
}

bool ParameterTuning::StageText(Id id, const std::string& text, bool fromDisk) {
    Asset& asset = this->asset(id);
    // Recorded even if the text is refused below, since this is what the disk now holds.
    if (fromDisk) asset.savedText = text;
    // This also ends the reload that follows Save, whose text was made liveText by StageDocument.
    if (text == asset.liveText) {
        asset.message.clear();
        asset.refusedOnDisk = false;
        return true;
    }
    // Parsed into a local first, so that a refused text does not replace the document being
    // edited.
    nlohmann::ordered_json document;
    try {
        // The loader parses first, so malformed JSON gets its message too.
        Validate(asset, text);
        document = nlohmann::ordered_json::parse(text);
    } catch (const engine::AssetError& e) {
        asset.message = e.what();
        asset.refusedOnDisk = fromDisk;
        if (fromDisk) engine::Debug::LogError("{}; the values in use are kept", asset.message);
        return false;
    }
    asset.document = std::move(document);
    asset.message.clear();
    asset.refusedOnDisk = false;
    asset.liveText = text;
    asset.pending = true;
    if (fromDisk) engine::Debug::Log("{} reloaded", FilePath(asset));
    return true;
}

// Returns an empty string on success, otherwise the reason. Saving also stages the document, so a
// saved edit goes on to the live set as well.
std::string ParameterTuning::Save(Id id) {
    Asset& asset = this->asset(id);
    if (!StageDocument(id)) return "not saved: " + asset.message;
    const std::string text = AssetJsonWriter::Write(asset.document);
    std::string error = game::WriteFileAtomically(game::FileSystem::Current(), FilePath(asset), text);
    if (error.empty()) asset.savedText = text;
    return error;
}

// Reloading comes first so that a file accepted in this tick can be applied in the same tick.
void ParameterTuning::PreUpdate() {
    ReloadChangedFiles();
    ApplyDue();
}

void ParameterTuning::ReloadChangedFiles() {
    if (!m_Watcher) return;
    m_Watcher->Poll(m_Changed);
    if (m_Changed.empty()) return;
    for (const std::string& name : m_Changed) {
        for (Asset& asset : m_Assets) {
            if (name != asset.file) continue;
            std::string text;
            try {
                text = engine::AssetReader::ReadText(FilePath(asset));
            } catch (const engine::AssetError& e) {
                // The asset counts as refused although no text was read; liveText, the document
                // and any waiting value stay.
                asset.message = e.what();
                asset.refusedOnDisk = true;
                engine::Debug::LogError("{}; the values in use are kept", asset.message);
                continue;
            }
            StageText(asset.id, text, true);
        }
    }
    UpdateReloadMessage();
}

// If several files are refused, the last one in m_Assets order supplies the message.
void ParameterTuning::UpdateReloadMessage() {
    m_ReloadMessage.clear();
    for (const Asset& asset : m_Assets) {
        // Only a file on disk that was refused: an edit in the panel shows its message there.
        if (asset.refusedOnDisk && !asset.message.empty()) m_ReloadMessage = asset.message;
    }
}

// Without a runtime there is no match to disturb. A pending load blocks whatever its target, since
// it may be leading into the main game scene.
bool ParameterTuning::IsBetweenMatches() {
    if (!engine::Runtime::HasCurrent()) return true;
    engine::SceneManager& scenes = engine::Runtime::Current().sceneManager();
    return scenes.GetActiveScene().name() != kMainGameSceneName && !scenes.HasPendingLoad();
}

void ParameterTuning::ApplyDue() {
    Pending& pending = *m_Pending;
    // Moving out of an optional leaves it engaged, so it is reset to keep the value from being
    // applied again next tick. The callback comes last and finds the new value in the live set.
    const auto take = [this](Id id, auto& value) {
        if (!value) return;
        m_Live.Replace(std::move(*value));
        value.reset();
        asset(id).pending = false;
        if (m_OnApplied) m_OnApplied(asset(id));
    };
    if (pending.rules && IsBetweenMatches()) {
        take(Id::Rules, pending.rules);
        // The match record is built on the rule book just replaced, so this has to happen before
        // the setting scene is loaded again.
        m_Live.gameTemporaryParam().KeepChoicesInRules();
        // The setting screen lists the rule book's entries as they were when it was built.
        if (engine::Runtime::HasCurrent()) {
            engine::SceneManager& scenes = engine::Runtime::Current().sceneManager();
            if (scenes.GetActiveScene().name() == kGameSettingSceneName)
                scenes.LoadScene(kGameSettingSceneName);
        }
    }
    // A waiting gauge may have been checked against waiting rules, so it stays back with them. If
    // both are staged during a match, neither is applied until it is over; then the rules go in
    // and the gauge follows in the same call.
    if (!pending.rules) take(Id::Gauge, pending.gauge);
    take(Id::Motion, pending.motion);
    take(Id::SE, pending.se);
    take(Id::Effect, pending.effect);
    take(Id::Touch, pending.touch);
    take(Id::Boot, pending.boot);
}

}  // namespace content
