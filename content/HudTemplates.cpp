/*
 * Gives the HUD a named recipe for one success marker. Registering it also registers the sprites
 * it looks up; each copy then places itself in its parent and follows the shared match record.
 */
#include "content/HudTemplates.h"

#include "content/HudSprites.h"
#include "content/ParameterAssets.h"
#include "content/SpriteLibrary.h"
#include "content/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UISuccessMarker.h"

namespace content {
namespace {

engine::GameObject& BuildSuccessMarker(engine::Transform* parent) {
    game::GameTemporaryParam& record = ParameterAssets::Shared().gameTemporaryParam();
    const float cells = static_cast<float>(2 * record.GetNeedSuccessCount() + 1);
    // Counted before the new object joins the parent, or the first marker would take index 1 and
    // leave the left cell empty.
    const float index = parent != nullptr ? static_cast<float>(parent->childCount()) : 0.0f;

    engine::GameObject& root = CreateUiObject(kSuccessMarkerTemplate, parent);
    engine::RectTransform& rect = RectOf(root);
    // With 2 successes needed there are 5 cells, so the third marker (index 2) spans 0.4 to 0.6 of
    // the width; a sixth would fall outside the row.
    rect.SetAnchors({index / cells, 0.0f}, {(index + 1.0f) / cells, 1.0f});
    // No extra size, so the anchors alone set the cell.
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});

    const engine::Sprite off = SpriteLibrary::Find(kMarkerOffSprite);
    auto& image = AddPicture(root, off);
    image.SetPreserveAspect(true);  // round markers stay round in a cell of any shape

    auto& marker = root.AddComponent<game::UISuccessMarker>();
    marker.m_GameTemporaryParam = &record;
    marker.m_MarkerImage = &image;
    marker.m_OffSprite = off;
    marker.m_OnSprite = SpriteLibrary::Find(kMarkerOnSprite);
    return root;
}

}  // namespace

void RegisterHudTemplates() {
    RegisterHudSprites();
    engine::Resources::Register(kSuccessMarkerTemplate,
                                engine::ObjectTemplate(kSuccessMarkerTemplate, BuildSuccessMarker));
}

}  // namespace content
