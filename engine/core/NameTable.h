#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/World.h"

namespace engine {

// Values registered by name, as authored data refers to them: sprites, sound clips, object
// templates. Each world has one table per kind of value, filled by the content when it is
// registered. A name that is not there finds an empty value.
template <class T>
class NameTable {
public:
    // The current world's table of T.
    [[nodiscard]] static NameTable& Current() { return World::Current().Get<NameTable>(); }

    // Replaces a value already registered under the name.
    void Register(const std::string& name, T value) { m_Values[name] = std::move(value); }
    [[nodiscard]] T Find(std::string_view name) const {
        const auto it = m_Values.find(name);
        return it != m_Values.end() ? it->second : T{};
    }
    [[nodiscard]] bool Contains(std::string_view name) const { return m_Values.find(name) != m_Values.end(); }
    void Clear() noexcept { m_Values.clear(); }

private:
    std::map<std::string, T, std::less<>> m_Values;
};

}  // namespace engine
