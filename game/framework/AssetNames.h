#pragma once

#include <optional>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Sprite.h"

namespace engine {
class AssetReader;
}

namespace game {

// What the names in a parameter asset stand for: object templates, sprites and sound clips. The
// content layer registers them, so it hands its tables to the readers here through this.
class AssetNames {
public:
    virtual ~AssetNames() = default;

    // The template registered under the name, or an empty one.
    [[nodiscard]] virtual engine::ObjectTemplate FindTemplate(std::string_view name) const = 0;
    // The sprite registered under the name, or no sprite.
    [[nodiscard]] virtual engine::Sprite FindSprite(std::string_view name) const = 0;
    // The clip registered under the name; nothing when no clip is.
    [[nodiscard]] virtual std::optional<engine::AudioClip> FindClip(std::string_view name) const = 0;

    // The asset's fields that name one of them; an unknown name is an engine::AssetError.
    // "m_Model": a template, "" (or absent) for none.
    void ReadModel(engine::AssetReader& reader, engine::ObjectTemplate& out) const;
    // "m_Template": an effect needs one to show anything, so it is required.
    void ReadTemplate(engine::AssetReader& reader, engine::ObjectTemplate& out) const;
    // A sprite, "" (or absent) for none.
    void ReadSprite(engine::AssetReader& reader, std::string_view key, engine::Sprite& out) const;
    // "m_Clip": required, "" for a deliberately silent entry.
    void ReadClip(engine::AssetReader& reader, engine::AudioClip& out) const;

protected:
    AssetNames() = default;
    AssetNames(const AssetNames&) = default;
    AssetNames& operator=(const AssetNames&) = default;
};

}  // namespace game
