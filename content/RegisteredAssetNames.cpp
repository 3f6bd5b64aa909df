/*
 * Answers the game's lookups by name from three separate registries, holding no state of its own.
 */
#include "content/RegisteredAssetNames.h"

#include "content/SoundLibrary.h"
#include "content/SpriteLibrary.h"
#include "engine/core/Resources.h"

namespace content {

engine::ObjectTemplate RegisteredAssetNames::FindTemplate(std::string_view name) const {
    return engine::Resources::Load(name);
}

engine::Sprite RegisteredAssetNames::FindSprite(std::string_view name) const {
    return SpriteLibrary::Find(name);
}

std::optional<engine::AudioClip> RegisteredAssetNames::FindClip(std::string_view name) const {
    // An unregistered name gives nullopt, so a caller can tell it from a registered clip.
    if (!SoundLibrary::Contains(name)) return std::nullopt;
    return SoundLibrary::Find(name);
}

}  // namespace content
