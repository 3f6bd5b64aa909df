#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/WindowPanel.h"
#include "content/AssetSchema.h"
#include "content/ParameterTuning.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/imgui/ImGuiLayer.h"

union SDL_Event;

namespace engine {
class GlRenderer;
class SdlWindowBackend;
}  // namespace engine

namespace app {

// The designer's tuning panel over the game's window (Dear ImGui), toggled with F1: one
// collapsible section per parameter asset, one widget per field labelled with its schema's
// Japanese title, sliders within the schema's ranges, lists for its enumerations, and arrays
// whose elements can be added, removed and moved. Every edit goes through
// content::ParameterTuning: the loader's checks, then the live values at the next tick; a
// refused edit shows the loader's message in red. "Save" writes the asset's file back in the
// shipped layout. A filter box narrows the panel to the fields whose path (as the loader's
// messages name it, "m_SuccessDatas[0].m_WaterDatas[4].m_SuccessRate") or title contain its text.
//
// A message of a file refused on reload shows at the bottom of the screen, panel open or not.
// Closed, with no message, the panel costs one check per drawn frame and per event; ImGui and
// its font are only set up the first time something is shown.
//
// Added after the renderer, it draws over the frame the renderer has just drawn.
class TuningPanel final : public engine::Subsystem, public WindowPanel {
public:
    static constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

    TuningPanel(engine::SdlWindowBackend& window, engine::GlRenderer& renderer, content::ParameterTuning& tuning);
    ~TuningPanel() override;

    void SetOpen(bool open) override { m_Open = open; }
    [[nodiscard]] bool isOpen() const noexcept { return m_Open; }
    // Narrows the panel as typing into its filter box would.
    void SetFilter(std::string filter) { m_Filter = std::move(filter); }
    // The filter box's centre in window points (origin top-left), once the panel has been drawn.
    [[nodiscard]] std::optional<engine::Vector2> filterBoxCentre() const noexcept { return m_FilterBoxCentre; }
    // The centre of the asset's "Save" button, when its section was open in the last frame drawn.
    [[nodiscard]] std::optional<engine::Vector2> saveButtonCentre(content::ParameterTuning::Id id) const noexcept {
        return m_SaveButtonCentres[static_cast<std::size_t>(id)];
    }
    // Shows a line at the top of the screen for a few seconds, panel open or not (what a key did).
    void ShowNotice(std::string text) override;
    [[nodiscard]] const std::string& notice() const noexcept { return m_Notice; }
    // The ImGui layer, once set up (for its font figures).
    [[nodiscard]] const engine::ImGuiLayer* layer() const noexcept { return m_Layer.get(); }

    void Render() override;

private:
    enum class ArrayEdit { None, Add, Remove, Up, Down };

    bool OnEvent(const SDL_Event& event);
    bool EnsureLayer();
    void DrawPanel();
    void DrawAsset(std::size_t index);
    void DrawReloadMessage();
    void DrawNotice();
    // Draws the value's widgets; true when the value changed.
    bool DrawValue(const content::AssetSchema::Node* schema, nlohmann::ordered_json& value, const char* label);
    bool DrawObject(const content::AssetSchema::Node* schema, nlohmann::ordered_json& object);
    bool DrawArray(const content::AssetSchema::Node* schema, nlohmann::ordered_json& array, const char* label);
    bool DrawLeaf(const content::AssetSchema::Node* schema, nlohmann::ordered_json& value, const char* label);
    [[nodiscard]] bool FilterMatches(const content::AssetSchema::Node* schema) const;
    // Whether a field under the current path matches the filter.
    [[nodiscard]] bool HasMatch(const content::AssetSchema::Node* schema, const nlohmann::ordered_json& value);
    // Whether the asset's message names the field being drawn.
    [[nodiscard]] bool IsNamedByMessage() const;
    [[nodiscard]] static bool IsLeaf(const content::AssetSchema::Node* schema, const nlohmann::ordered_json& value);

    engine::SdlWindowBackend& m_Window;
    engine::GlRenderer& m_Renderer;
    content::ParameterTuning& m_Tuning;
    std::unique_ptr<engine::ImGuiLayer> m_Layer;
    bool m_LayerFailed = false;
    std::vector<content::AssetSchema> m_Schemas;  // by asset, as ParameterTuning lists them
    std::array<std::string, content::ParameterTuning::kAssetCount> m_SaveNotes;
    bool m_Open = false;
    std::string m_Filter;
    std::string m_Path;  // the field being drawn, as the loader names it; reused frame to frame
    const std::string* m_Message = nullptr;  // the message of the asset being drawn
    std::optional<engine::Vector2> m_FilterBoxCentre;
    std::string m_Notice;
    std::uint64_t m_NoticeUntilMs = 0;  // SDL ticks
    std::array<std::optional<engine::Vector2>, content::ParameterTuning::kAssetCount> m_SaveButtonCentres;
};

}  // namespace app
