#pragma once

#include "game/framework/AssetNames.h"

namespace content {

// The names the content registers (content::RegisterContent): object templates in
// engine::Resources, sprites in the SpriteLibrary, clips in the SoundLibrary.
class RegisteredAssetNames final : public game::AssetNames {
public:
    [[nodiscard]] engine::ObjectTemplate FindTemplate(std::string_view name) const override;
    [[nodiscard]] engine::Sprite FindSprite(std::string_view name) const override;
    [[nodiscard]] std::optional<engine::AudioClip> FindClip(std::string_view name) const override;
};

}  // namespace content
