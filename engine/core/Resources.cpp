#include "engine/core/Resources.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, ObjectTemplate, std::less<>>& Table() {
    static std::map<std::string, ObjectTemplate, std::less<>> table;
    return table;
}

}  // namespace

void Resources::Register(const std::string& name, ObjectTemplate objectTemplate) {
    Table()[name] = std::move(objectTemplate);
}

ObjectTemplate Resources::Load(std::string_view name) {
    const auto it = Table().find(name);
    return it != Table().end() ? it->second : ObjectTemplate{};
}

void Resources::Clear() {
    Table().clear();
}

}  // namespace engine
