/*
 * Draws an editor for the parameter documents with Dear ImGui and stages what the user changes.
 * The constructor hooks the window's events, and Render draws the panel, the reload message and
 * the notice as needed, setting up the layer on first use. For each open section DrawAsset starts
 * a recursive walk that goes down the JSON document and its schema side by side, with m_Path
 * growing and shrinking along the way. That path serves the filter, the tooltips and the marking
 * of a refused field. The walk edits the document in place and reports whether it changed, and
 * DrawAsset then stages the document.
 */
#include "app/TuningPanel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/AssetReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;
using Node = content::AssetSchema::Node;
using Type = content::AssetSchema::Type;

constexpr const char* kWindowTitle = "Tuning (F1)";
constexpr const char* kFilterHint = "filter: a field's path or title";
const ImVec4 kRed{1.0f, 0.38f, 0.33f, 1.0f};
const ImVec4 kGreen{0.45f, 0.9f, 0.5f, 1.0f};
const ImVec4 kAmber{1.0f, 0.8f, 0.3f, 1.0f};
constexpr std::uint64_t kNoticeMs = 4000;
// A line over the game that takes no input and no focus.
constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                           ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
constexpr std::size_t kMaxVectorSize = 4;  // fixed-size number arrays up to this edit on one row

// An integer stays an integer while it holds a whole number, so that the file keeps "1", not "1.0".
Json StoredNumber(double value, bool wasInteger) {
    // Below 1e15 a whole double is exact and fits an int64, so the cast loses nothing. An integer
    // field dragged to 3.0 is stored as 3, one dragged to 2.5 becomes a float.
    if (wasInteger && std::trunc(value) == value && std::fabs(value) < 1e15) return Json(static_cast<std::int64_t>(value));
    return Json(value);
}

// ImGui reports the rectangle of the item submitted last, so this must be called directly after
// the widget it is meant for.
engine::Vector2 ItemCentre() {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
}

// A new element for an empty array: what its schema's type starts from.
Json DefaultFor(const Node* items) {
    // A number starts from its schema's minimum, so a minimum of 1 gives 1 and not 0, and an
    // enumeration starts from its first member. An object starts empty, without the fields its
    // schema lists.
    if (items == nullptr) return Json(0);
    switch (items->type) {
        case Type::Object:
            return Json::object();
        case Type::Array:
            return Json::array();
        case Type::Boolean:
            return Json(false);
        case Type::String:
            return Json(items->members.empty() ? std::string() : items->members.front());
        case Type::Integer:
            return Json(static_cast<std::int64_t>(items->minimum.value_or(0.0)));
        default:
            return Json(items->minimum.value_or(0.0));
    }
}

// Every string the documents hold, for the font: a name a designer typed in Japanese shows too.
void CollectStrings(const Json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        // Only values are collected, at any depth; iterating an object this way does not yield its
        // keys.
        out.push_back(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const Json& child : value) CollectStrings(child, out);
    }
}

}  // namespace

TuningPanel::TuningPanel(engine::SdlWindowBackend& window, engine::GlRenderer& renderer,
                         content::ParameterTuning& tuning)
    : m_Window(window), m_Renderer(renderer), m_Tuning(tuning) {
    // The filter captures this, so the window must outlive the panel and the panel must stay at
    // one address.
    m_Window.SetEventFilter([this](const SDL_Event& event) { return OnEvent(event); });
}

TuningPanel::~TuningPanel() {
    // Without this the window would go on calling into a destroyed panel.
    m_Window.SetEventFilter(nullptr);
}

bool TuningPanel::OnEvent(const SDL_Event& event) {
    // F1 is looked at before the open check, since it must also work while the panel is closed.
    // Key repeats return true as well but do not toggle, so holding the key flips the panel once.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1) {
        if (event.key.repeat == 0) m_Open = !m_Open;
        return true;
    }
    // The layer is made in Render, so events that arrive between opening the panel and its first
    // drawn frame are not forwarded.
    if (!m_Open || !m_Layer) return false;
    return m_Layer->ProcessEvent(event);
}

bool TuningPanel::EnsureLayer() {
    if (m_Layer) return true;
    // A failed set-up is not tried again; otherwise a standing message would repeat the attempt,
    // and its log line, on every drawn frame.
    if (m_LayerFailed) return false;
    // The texts are gathered before the layer is made because its constructor takes them along
    // with the font.
    std::vector<std::string> texts{kWindowTitle, kFilterHint};
    m_Schemas.clear();
    for (const content::ParameterTuning::Asset& asset : m_Tuning.assets()) {
        try {
            m_Schemas.push_back(content::AssetSchema::ForAsset(m_Tuning.folder(), asset.file));
        } catch (const engine::AssetError& e) {
            // Without its schema the asset is still edited, under its keys.
            engine::Debug::LogWarning("tuning panel: {}", e.what());
            // The empty schema holds the asset's place: DrawAsset pairs m_Schemas and the assets
            // by index, so skipping one would give every later asset the wrong schema.
            m_Schemas.emplace_back();
        }
        m_Schemas.back().CollectTitles(texts);
        CollectStrings(asset.document, texts);
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_Window.sdlWindow(), &width, &height);
    // One thirtieth of the shorter side, kept within 16 to 28: a 720 by 1280 window gives 24, a
    // 1080 by 1920 one would give 36 and gets 28.
    const float pixelSize = std::clamp(static_cast<float>(std::min(width, height)) / 30.0f, 16.0f, 28.0f);
    try {
        m_Layer = std::make_unique<engine::ImGuiLayer>(m_Window.sdlWindow(), m_Window.glContext(), m_Renderer.isGles(),
                                                       engine::ImGuiLayer::Font{kFontFile, pixelSize, texts});
    } catch (const std::runtime_error& e) {
        engine::Debug::LogError("tuning panel: {}", e.what());
        m_LayerFailed = true;
        m_Open = false;
        return false;
    }
    return true;
}

void TuningPanel::ShowNotice(std::string text) {
    m_Notice = std::move(text);
    // A second notice replaces the first and starts the time afresh. The text is not cleared when
    // it runs out; Render just stops showing it.
    m_NoticeUntilMs = SDL_GetTicks64() + kNoticeMs;
}

void TuningPanel::Render() {
    // The panel goes on top of the renderer's frame, so when the renderer drew nothing there is
    // nothing to draw over.
    if (!m_Renderer.drewLastRender()) return;
    const bool message = !m_Tuning.reloadMessage().empty();
    const bool notice = !m_Notice.empty() && SDL_GetTicks64() < m_NoticeUntilMs;
    // This test has to stay ahead of EnsureLayer, which would otherwise build the layer and its
    // font with nothing to show.
    if (!m_Open && !message && !notice) return;
    if (!EnsureLayer()) return;
    m_Layer->BeginFrame();
    if (m_Open) DrawPanel();
    if (message) DrawReloadMessage();
    if (notice) DrawNotice();
    m_Layer->EndFrame();
}

void TuningPanel::DrawPanel() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Over the top of a portrait screen, the left half of a landscape one: the game stays in sight.
    const bool portrait = display.y >= display.x;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Appearing);
    // Applied only when the window appears, so the user can resize it afterwards. A 720 by 1280
    // display gives 720 by 768, a 1280 by 720 one gives 640 by 720.
    ImGui::SetNextWindowSize(portrait ? ImVec2(display.x, display.y * 0.6f) : ImVec2(display.x * 0.5f, display.y),
                             ImGuiCond_Appearing);
    ImGui::SetNextWindowBgAlpha(0.9f);
    // Begin returns false when the window is collapsed, and ImGui wants End called even then.
    // Passing m_Open adds a close button that clears the flag just as F1 does.
    if (!ImGui::Begin(kWindowTitle, &m_Open)) {
        ImGui::End();
        return;
    }
    // A tiny negative width makes the box reach to the right edge of the window.
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputTextWithHint("##filter", kFilterHint, &m_Filter);
    m_FilterBoxCentre = ItemCentre();
    for (std::size_t i = 0; i < m_Tuning.assets().size(); ++i) DrawAsset(i);
    ImGui::End();
}

void TuningPanel::DrawAsset(std::size_t index) {
    content::ParameterTuning::Asset& asset = m_Tuning.assets()[index];
    // A standing message counts as unsaved too, so an asset with a refused edit carries the star
    // even while its live and saved texts agree.
    const bool unsaved = asset.liveText != asset.savedText || !asset.message.empty();
    char header[128];
    // ImGui takes the header's ID from "###" onward only, so the star can come and go without the
    // section losing its open state.
    std::snprintf(header, sizeof header, "%s%s###asset%zu", asset.file, unsaved ? "  *" : "", index);
    // Cleared first on every pass, so a section that is filtered out or collapsed below reports no
    // button.
    m_SaveButtonCentres[index].reset();
    const Node* root = index < m_Schemas.size() ? &m_Schemas[index].root() : nullptr;
    if (!m_Filter.empty()) {
        // HasMatch appends to m_Path and must start from the document's root. An asset without a
        // match loses its header as well, and one with a match is held open for as long as the
        // filter is set.
        m_Path.clear();
        if (!HasMatch(root, asset.document)) return;
        ImGui::SetNextItemOpen(true);
    }
    if (!ImGui::CollapsingHeader(header)) return;
    // The sections share labels such as "Save" and may share field names; the index keeps their
    // ImGui IDs apart.
    ImGui::PushID(static_cast<int>(index));
    const bool betweenMatches = asset.timing == content::ParameterTuning::Timing::BetweenMatches;
    ImGui::TextDisabled(betweenMatches ? "applies between matches" : "applies at the next tick");
    if (asset.pending && betweenMatches) {
        ImGui::SameLine();
        ImGui::TextColored(kAmber, "waiting for the match to end");
    }
    if (!asset.message.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, kRed);
        ImGui::TextWrapped("%s", asset.message.c_str());
        ImGui::PopStyleColor();
    }
    std::string& note = m_SaveNotes[index];
    if (ImGui::Button("Save")) {
        const std::string error = m_Tuning.Save(asset.id);
        // The word "saved" doubles as the mark of success: the colour below is chosen by comparing
        // with it. Reverting or changing a field clears the note, so it does not outlive the state
        // it describes.
        note = error.empty() ? "saved" : error;
    }
    m_SaveButtonCentres[index] = ItemCentre();
    ImGui::SameLine();
    if (ImGui::Button("Revert")) {
        m_Tuning.StageText(asset.id, asset.savedText);
        note.clear();
    }
    if (!note.empty()) {
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, note == "saved" ? kGreen : kRed);
        ImGui::TextWrapped("%s", note.c_str());
        ImGui::PopStyleColor();
    }
    m_Path.clear();
    // Must be set before the walk, since DrawLeaf checks each field against this message through
    // IsNamedByMessage.
    m_Message = &asset.message;
    // However many fields changed, the document is staged once, after the walk has finished with
    // it.
    if (DrawObject(root, asset.document)) {
        m_Tuning.StageDocument(asset.id);
        note.clear();
    }
    ImGui::PopID();
}

void TuningPanel::DrawReloadMessage() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The pivot of (0.5, 1) pins the window's bottom centre 8 above the lower edge, so a longer
    // message grows upward.
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y - 8.0f), ImGuiCond_Always, ImVec2(0.5f, 1.0f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(display.x - 16.0f, display.y * 0.5f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("##reload", nullptr, kOverlayFlags)) {
        // The window sizes itself to its content, so the text needs a wrap position taken from the
        // display rather than from the window.
        ImGui::PushTextWrapPos(display.x - 32.0f);
        ImGui::TextColored(kRed, "%s", m_Tuning.reloadMessage().c_str());
        ImGui::PopTextWrapPos();
    }
    ImGui::End();
}

void TuningPanel::DrawNotice() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Here the pivot is the top centre, so the notice hangs from a fifth of the way down and grows
    // downward.
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.2f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(display.x - 16.0f, display.y * 0.5f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("##notice", nullptr, kOverlayFlags)) {
        ImGui::PushTextWrapPos(display.x - 32.0f);
        ImGui::TextUnformatted(m_Notice.c_str());
        ImGui::PopTextWrapPos();
    }
    ImGui::End();
}

bool TuningPanel::HasMatch(const Node* schema, const Json& value) {
    // The same IsLeaf decides what DrawValue draws as one field, so a match found here is a field
    // that will be shown. An empty object or array has no leaf and never matches.
    if (IsLeaf(schema, value)) return FilterMatches(schema);
    const std::size_t mark = m_Path.size();
    bool found = false;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end() && !found; ++it) {
            if (it.key() == "$schema") continue;
            if (!m_Path.empty()) m_Path += '.';
            m_Path += it.key();
            found = HasMatch(schema != nullptr ? schema->Field(it.key()) : nullptr, *it);
            // The path is cut back after each child, also when a match ends the loop, so the
            // caller finds it as it left it.
            m_Path.resize(mark);
        }
    } else {
        const Node* items = schema != nullptr ? schema->items.get() : nullptr;
        for (std::size_t i = 0; i < value.size() && !found; ++i) {
            fmt::format_to(std::back_inserter(m_Path), "[{}]", i);
            found = HasMatch(items, value[i]);
            m_Path.resize(mark);
        }
    }
    return found;
}

bool TuningPanel::IsNamedByMessage() const {
    if (m_Message == nullptr || m_Message->empty()) return false;
    // "<file>: <path>: <rule>": the path must end where the message's does.
    for (std::size_t at = m_Message->find(m_Path); at != std::string::npos; at = m_Message->find(m_Path, at + 1)) {
        // In "a.json: m_A.m_B: too big" the path "m_A.m_B" is preceded by ": " and followed by
        // ":", so it is named. "m_A" is followed by a dot and is not. The search goes on after a
        // miss because the path's text may also occur earlier, for instance in the file name.
        const std::size_t end = at + m_Path.size();
        if (at >= 2 && m_Message->compare(at - 2, 2, ": ") == 0 && end < m_Message->size() && (*m_Message)[end] == ':')
            return true;
    }
    return false;
}

bool TuningPanel::FilterMatches(const Node* schema) const {
    // A plain, case-sensitive substring test on the whole path, so the name of a parent keeps all
    // fields below it. Of the titles only the field's own is looked at.
    return m_Path.find(m_Filter) != std::string::npos ||
           (schema != nullptr && schema->title.find(m_Filter) != std::string::npos);
}

bool TuningPanel::IsLeaf(const Node* schema, const Json& value) {
    // A null counts as a leaf. Three numbers under a schema with minItems and maxItems of 3 are
    // one leaf, but five numbers, or an array without a schema, are walked element by element.
    if (!value.is_structured()) return true;
    // A short fixed-size list of numbers is one value: a vector, a rotation, a distance.
    return value.is_array() && schema != nullptr && schema->minItems && schema->maxItems &&
           *schema->minItems == *schema->maxItems && value.size() == *schema->maxItems &&
           value.size() <= kMaxVectorSize && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); });
}

bool TuningPanel::DrawObject(const Node* schema, Json& object) {
    bool changed = false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // The key stays in the document but is not offered for editing.
        if (key == "$schema") continue;
        const Node* field = schema != nullptr ? schema->Field(key) : nullptr;
        const std::size_t mark = m_Path.size();
        if (!m_Path.empty()) m_Path += '.';
        m_Path += key;
        // The key, not the label, makes the ID, as two fields may carry the same title.
        ImGui::PushID(key.c_str());
        // With |= the call is made even when changed is already true; a short-circuiting form
        // would leave out every field after the first changed one.
        changed |= DrawValue(field, *it, field != nullptr && !field->title.empty() ? field->title.c_str() : key.c_str());
        ImGui::PopID();
        m_Path.resize(mark);
    }
    return changed;
}

bool TuningPanel::DrawValue(const Node* schema, Json& value, const char* label) {
    const bool filtering = !m_Filter.empty();
    if (IsLeaf(schema, value)) {
        if (filtering && !FilterMatches(schema)) return false;
        // Filtered, the fields stand in one flat list, each under its path.
        if (filtering) ImGui::TextDisabled("%s", m_Path.c_str());
        return DrawLeaf(schema, value, label);
    }
    if (value.is_array()) return DrawArray(schema, value, label);
    // While filtering, no tree node is drawn, so matches deep down show without anything having to
    // be opened.
    if (filtering) return DrawObject(schema, value);
    bool changed = false;
    const bool open = ImGui::TreeNode("##object", "%s", label);
    if (ImGui::IsItemHovered() && schema != nullptr) ImGui::SetTooltip("%s\n%s", m_Path.c_str(), schema->description.c_str());
    if (open) {
        changed = DrawObject(schema, value);
        ImGui::TreePop();
    }
    return changed;
}

bool TuningPanel::DrawArray(const Node* schema, Json& array, const char* label) {
    const bool filtering = !m_Filter.empty();
    if (!filtering) {
        // The ID is the fixed "##array", so the count in the label can change without closing the
        // node.
        const bool open = ImGui::TreeNode("##array", "%s (%d)", label, static_cast<int>(array.size()));
        if (ImGui::IsItemHovered() && schema != nullptr)
            ImGui::SetTooltip("%s\n%s", m_Path.c_str(), schema->description.c_str());
        if (!open) return false;
    }
    const Node* items = schema != nullptr ? schema->items.get() : nullptr;
    const std::size_t minItems = schema != nullptr ? schema->minItems.value_or(0) : 0;
    const std::size_t maxItems = schema != nullptr ? schema->maxItems.value_or(SIZE_MAX) : SIZE_MAX;
    // The filter may hide some elements, so moving and removing wait until it is cleared. A list
    // whose minimum and maximum are equal gets no buttons, as each add or remove would break its
    // size.
    const bool resizable = !filtering && minItems != maxItems;
    // A pressed button is only noted here and carried out after the loop; changing the array
    // midway would shift the elements still to be drawn.
    ArrayEdit edit = ArrayEdit::None;
    std::size_t editIndex = 0;
    bool changed = false;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::size_t mark = m_Path.size();
        fmt::format_to(std::back_inserter(m_Path), "[{}]", i);
        ImGui::PushID(static_cast<int>(i));
        if (resizable) {
            // The bounds tests drop a press on the first element's "^" or the last one's "v",
            // which keeps the indices in the swaps below within the array.
            if (ImGui::SmallButton("^") && i > 0) edit = ArrayEdit::Up, editIndex = i;
            ImGui::SameLine();
            if (ImGui::SmallButton("v") && i + 1 < array.size()) edit = ArrayEdit::Down, editIndex = i;
            ImGui::SameLine();
            ImGui::BeginDisabled(array.size() <= minItems);
            if (ImGui::SmallButton("x")) edit = ArrayEdit::Remove, editIndex = i;
            ImGui::EndDisabled();
            ImGui::SameLine();
        }
        char elementLabel[24];
        std::snprintf(elementLabel, sizeof elementLabel, "[%zu]", i);
        changed |= DrawValue(items, array[i], elementLabel);
        ImGui::PopID();
        m_Path.resize(mark);
    }
    if (resizable) {
        ImGui::BeginDisabled(array.size() >= maxItems);
        if (ImGui::SmallButton("+ add")) edit = ArrayEdit::Add;
        ImGui::EndDisabled();
    }
    switch (edit) {
        case ArrayEdit::Up:
            std::swap(array[editIndex - 1], array[editIndex]);
            break;
        case ArrayEdit::Down:
            std::swap(array[editIndex], array[editIndex + 1]);
            break;
        case ArrayEdit::Remove:
            array.erase(editIndex);
            break;
        case ArrayEdit::Add:
            // A copy of the last element is the likeliest start for the next one.
            array.push_back(array.empty() ? DefaultFor(items) : Json(array.back()));
            break;
        case ArrayEdit::None:
            break;
    }
    // Only the unfiltered path opened a tree node, so only that one has a node to close.
    if (!filtering) ImGui::TreePop();
    return changed || edit != ArrayEdit::None;
}

bool TuningPanel::DrawLeaf(const Node* schema, Json& value, const char* label) {
    // The value the loader refused shows in red, as its message does.
    const bool refused = IsNamedByMessage();
    if (refused) {
        ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.55f, 0.1f, 0.1f, 1.0f));
        ImGui::PushStyleColor(ImGuiCol_Text, kRed);
    }
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.45f);
    bool changed = false;
    // A slider needs both ends. With a limit missing the number becomes a drag field, open on that
    // side up to the largest double.
    const bool ranged = schema != nullptr && schema->minimum && schema->maximum;
    const double low = schema != nullptr && schema->minimum ? *schema->minimum : -DBL_MAX;
    const double high = schema != nullptr && schema->maximum ? *schema->maximum : DBL_MAX;
    if (value.is_boolean()) {
        bool on = value.get<bool>();
        if (ImGui::Checkbox(label, &on)) value = on, changed = true;
    } else if (value.is_string()) {
        auto* text = value.get_ptr<std::string*>();
        if (schema != nullptr && !schema->members.empty()) {
            // The stored text is the preview, so a string outside the enumeration still shows,
            // with no entry selected. Picking the current entry again also counts as a change.
            if (ImGui::BeginCombo(label, text->c_str())) {
                for (const std::string& member : schema->members) {
                    if (ImGui::Selectable(member.c_str(), member == *text)) *text = member, changed = true;
                }
                ImGui::EndCombo();
            }
        } else {
            changed = ImGui::InputText(label, text);
        }
    } else if (value.is_number()) {
        double number = value.get<double>();
        // Typed in (Ctrl+click, or Tab into it), a value may leave the range: the loader then says why not.
        if (ranged) {
            changed = ImGui::SliderScalar(label, ImGuiDataType_Double, &number, &low, &high, "%.6g");
        } else {
            // Half a percent of the value per pixel dragged, and never under 0.005: 2000 moves by
            // 10, 0.2 by 0.005.
            const float speed = static_cast<float>(std::max(std::fabs(number), 1.0) * 0.005);
            changed = ImGui::DragScalar(label, ImGuiDataType_Double, &number, speed, &low, &high, "%.6g");
        }
        // The old type is read before the assignment. Once a fraction has turned the stored value
        // into a float, later whole numbers are stored as floats too.
        if (changed) value = StoredNumber(number, value.is_number_integer());
    } else if (value.is_array()) {
        // The schema needs no null check here: IsLeaf lets an array through only when it has one.
        const Node* items = schema->items.get();
        const double itemLow = items != nullptr && items->minimum ? *items->minimum : -DBL_MAX;
        const double itemHigh = items != nullptr && items->maximum ? *items->maximum : DBL_MAX;
        // IsLeaf also limits the array to kMaxVectorSize elements, so the copy below cannot run
        // past this buffer.
        std::array<double, kMaxVectorSize> numbers{};
        for (std::size_t i = 0; i < value.size(); ++i) numbers[i] = value[i].get<double>();
        changed = ImGui::DragScalarN(label, ImGuiDataType_Double, numbers.data(), static_cast<int>(value.size()),
                                     0.01f, &itemLow, &itemHigh, "%.6g");
        if (changed) {
            // All elements are written back, each by its own type: dragging the second number of
            // [1, 2.5] leaves the first an integer.
            for (std::size_t i = 0; i < value.size(); ++i) value[i] = StoredNumber(numbers[i], value[i].is_number_integer());
        }
    } else {
        ImGui::TextDisabled("%s: null", label);
    }
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s\n%s", m_Path.c_str(), schema != nullptr ? schema->description.c_str() : "");
    }
    if (refused) ImGui::PopStyleColor(2);
    return changed;
}

// The caller gets the WindowPanel interface and needs to know neither TuningPanel nor ImGui. The
// panel keeps references to the window, the renderer and the tuning, so all three must outlive it.
WindowPanel& AddWindowPanel(engine::Runtime& runtime, engine::SdlWindowBackend& window, engine::GlRenderer& renderer,
                            content::ParameterTuning& tuning) {
    return runtime.AddSubsystem<TuningPanel>(window, renderer, tuning);
}

}  // namespace app
