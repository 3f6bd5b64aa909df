/*
 * Builds sprites and files them by name in the current table, which the lookups then read.
 */
#include "content/SpriteLibrary.h"

#include <stdexcept>
#include <utility>

#include "engine/core/NameTable.h"

namespace content {
namespace {

using Table = engine::NameTable<engine::Sprite>;

}  // namespace

engine::Sprite SpriteLibrary::Register(const std::string& name, int width, int height) {
    // Checked before the table is touched, so a refused size leaves an earlier sprite of that name
    // in place.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("sprite '" + name + "' needs a positive size");
    }
    engine::Sprite sprite(name, width, height);
    Table::Current().Register(name, sprite);
    return sprite;
}

engine::Sprite SpriteLibrary::Register(const std::string& name, int width, int height,
                                       std::vector<std::uint8_t> rgba) {
    // Built before it is registered: if the constructor throws, the table keeps what it had.
    engine::Sprite sprite(name, width, height, std::move(rgba));
    Table::Current().Register(name, sprite);
    return sprite;
}

engine::Sprite SpriteLibrary::Find(std::string_view name) {
    return Table::Current().Find(name);
}

bool SpriteLibrary::Contains(std::string_view name) {
    return Table::Current().Contains(name);
}

void SpriteLibrary::Clear() {
    Table::Current().Clear();
}

}  // namespace content
