/*
 * Turns the names written in a parameter asset into templates, sprites and clips through the
 * lookups a derived class supplies. Each reader fetches the string, settles the empty name first
 * and then looks the rest up, so an empty result can only mean an unknown name, which is reported
 * against its key.
 */
#include "game/framework/AssetNames.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/AssetReader.h"

namespace game {

void AssetNames::ReadModel(engine::AssetReader& reader, engine::ObjectTemplate& out) const {
    // An absent key leaves `out` as the caller had it, while an empty name clears it.
    if (!reader.Has("m_Model")) return;
    std::string name;
    reader.Read("m_Model", name);
    if (name.empty()) {
        out = {};
        return;
    }
    out = FindTemplate(name);
    if (!out) {
        reader.Fail("m_Model", fmt::format("no object template is registered as {}", reader.Quote(name)));
    }
}

void AssetNames::ReadTemplate(engine::AssetReader& reader, engine::ObjectTemplate& out) const {
    if (!reader.Has("m_Template")) reader.Fail("m_Template", "is required");
    std::string name;
    reader.Read("m_Template", name);
    if (name.empty()) reader.Fail("m_Template", "must name an object template");
    out = FindTemplate(name);
    if (!out) {
        reader.Fail("m_Template", fmt::format("no object template is registered as {}", reader.Quote(name)));
    }
}

void AssetNames::ReadSprite(engine::AssetReader& reader, std::string_view key, engine::Sprite& out) const {
    if (!reader.Has(key)) return;
    std::string name;
    reader.Read(key, name);
    if (name.empty()) {
        out = {};
        return;
    }
    out = FindSprite(name);
    if (!out) reader.Fail(key, fmt::format("no sprite is registered as {}", reader.Quote(name)));
}

void AssetNames::ReadClip(engine::AssetReader& reader, engine::AudioClip& out) const {
    if (!reader.Has("m_Clip")) reader.Fail("m_Clip", "is required (\"\" for no sound)");
    std::string name;
    reader.Read("m_Clip", name);
    if (name.empty()) {
        out = {};
        return;
    }
    // An optional tells an unknown name from a registered clip that is itself empty. The
    // dereference below relies on Fail not returning.
    std::optional<engine::AudioClip> clip = FindClip(name);
    if (!clip) reader.Fail("m_Clip", fmt::format("no sound clip is registered as {}", reader.Quote(name)));
    out = std::move(*clip);
}

}  // namespace game
