#include "content/SoundLibrary.h"

#include <map>

namespace content {
namespace {

std::map<std::string, engine::AudioClip, std::less<>>& Table() {
    static std::map<std::string, engine::AudioClip, std::less<>> table;
    return table;
}

}  // namespace

void SoundLibrary::Register(const std::string& name, engine::AudioClip clip) {
    Table()[name] = std::move(clip);
}

engine::AudioClip SoundLibrary::Find(std::string_view name) {
    const auto it = Table().find(name);
    return it != Table().end() ? it->second : engine::AudioClip{};
}

bool SoundLibrary::Contains(std::string_view name) {
    return Table().find(name) != Table().end();
}

void SoundLibrary::Clear() {
    Table().clear();
}

}  // namespace content
