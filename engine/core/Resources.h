#pragma once

#include <string>
#include <string_view>

#include "engine/core/ObjectTemplate.h"

namespace engine {

// The current world's built-in resources: object templates registered by name by the content
// layer (a NameTable of templates).
class Resources {
public:
    Resources() = delete;

    static void Register(const std::string& name, ObjectTemplate objectTemplate);
    // The template registered under the name, or an empty template.
    [[nodiscard]] static ObjectTemplate Load(std::string_view name);
    static void Clear();
};

}  // namespace engine
