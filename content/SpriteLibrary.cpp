#include "content/SpriteLibrary.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace content {
namespace {

std::map<std::string, engine::Sprite, std::less<>>& Table() {
    static std::map<std::string, engine::Sprite, std::less<>> table;
    return table;
}

}  // namespace

engine::Sprite SpriteLibrary::Register(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("sprite '" + name + "' needs a positive size");
    }
    engine::Sprite sprite(name, width, height);
    Table()[name] = sprite;
    return sprite;
}

engine::Sprite SpriteLibrary::Register(const std::string& name, int width, int height,
                                       std::vector<std::uint8_t> rgba) {
    engine::Sprite sprite(name, width, height, std::move(rgba));
    Table()[name] = sprite;
    return sprite;
}

engine::Sprite SpriteLibrary::Find(std::string_view name) {
    const auto it = Table().find(name);
    return it != Table().end() ? it->second : engine::Sprite{};
}

bool SpriteLibrary::Contains(std::string_view name) {
    return Table().find(name) != Table().end();
}

void SpriteLibrary::Clear() {
    Table().clear();
}

}  // namespace content
