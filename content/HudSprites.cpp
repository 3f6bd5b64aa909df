#include "content/HudSprites.h"

#include <stb_image.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "content/SpriteLibrary.h"
#include "engine/core/AssetReader.h"
#include "engine/core/World.h"

namespace content {
namespace {

struct ImageFree {
    void operator()(stbi_uc* pixels) const noexcept { stbi_image_free(pixels); }
};

// The file each picture of the current world was last loaded from, so that loading the same
// folder twice keeps the sprites that scenes already hold.
struct PictureFiles {
    std::map<std::string, std::filesystem::path, std::less<>> byName;
};

std::map<std::string, std::filesystem::path, std::less<>>& LoadedFrom() {
    return engine::World::Current().Get<PictureFiles>().byName;
}

DecodedPicture DecodePicture(const PictureSize& picture, const std::filesystem::path& file) {
    const std::string bytes = engine::AssetReader::ReadText(file);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const auto length = static_cast<int>(bytes.size());
    const auto unreadable = [&file] {
        return engine::AssetError(
            fmt::format("{}: not a readable picture: {}", file.string(), stbi_failure_reason()));
    };
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size is checked from the header, so that a wrong file is never decoded whole.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) throw unreadable();
    if (width != picture.width || height != picture.height) {
        throw engine::AssetError(fmt::format("{}: is {} x {} pixels; the layout needs {} x {}", file.string(),
                                             width, height, picture.width, picture.height));
    }
    const std::unique_ptr<stbi_uc, ImageFree> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4));
    if (!pixels) throw unreadable();
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return {.name = picture.name,
            .file = file,
            .width = width,
            .height = height,
            .pixels = std::vector<std::uint8_t>(pixels.get(), pixels.get() + size)};
}

std::filesystem::path PictureFile(const std::filesystem::path& assetDir, const PictureSize& picture) {
    return assetDir / kPictureFolder / (std::string(picture.name) + ".png");
}

// Re-registering a picture from the same file would hand out new sprites that no longer compare
// equal to the ones scenes already hold.
bool IsLoadedFrom(const char* name, const std::filesystem::path& file) {
    const auto loaded = LoadedFrom().find(name);
    return loaded != LoadedFrom().end() && loaded->second == file && SpriteLibrary::Find(name).hasPixels();
}

void Register(DecodedPicture picture) {
    SpriteLibrary::Register(picture.name, picture.width, picture.height, std::move(picture.pixels));
    LoadedFrom().insert_or_assign(picture.name, std::move(picture.file));
}

}  // namespace

void RegisterHudSprites() {
    for (const PictureSize& p : kPictures) {
        // Re-registering would hand out new sprites that no longer compare equal to the old ones.
        if (!SpriteLibrary::Contains(p.name)) SpriteLibrary::Register(p.name, p.width, p.height);
    }
}

void LoadPictures(const std::filesystem::path& assetDir) {
    for (const PictureSize& picture : kPictures) {
        const std::filesystem::path file = PictureFile(assetDir, picture);
        if (!IsLoadedFrom(picture.name, file)) Register(DecodePicture(picture, file));
    }
}

std::vector<DecodedPicture> DecodePictures(const std::filesystem::path& assetDir) {
    std::vector<DecodedPicture> decoded;
    decoded.reserve(std::size(kPictures));
    for (const PictureSize& picture : kPictures) decoded.push_back(DecodePicture(picture, PictureFile(assetDir, picture)));
    return decoded;
}

void RegisterPictures(std::vector<DecodedPicture> pictures) {
    for (DecodedPicture& picture : pictures) {
        if (!IsLoadedFrom(picture.name, picture.file)) Register(std::move(picture));
    }
}

}  // namespace content
