#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// The enabled components of one type in the current world, in creation order (so that what walks
// them, a renderer or a layout pass, does not depend on enable history). A component adds itself
// when it is enabled and removes itself when it is disabled.
template <class T>
class EnabledComponents {
public:
    [[nodiscard]] static std::vector<T*>& Current() { return World::Current().Get<EnabledComponents>().m_Items; }

    static void Add(T& component) {
        std::vector<T*>& items = Current();
        const auto at = std::upper_bound(items.begin(), items.end(), component.GetInstanceID(),
                                         [](std::uint64_t id, const T* c) { return id < c->GetInstanceID(); });
        items.insert(at, &component);
    }
    static void Remove(T& component) { std::erase(Current(), &component); }

private:
    std::vector<T*> m_Items;
};

}  // namespace engine
