#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "engine/core/BitCast.h"
#include "engine/core/Component.h"

namespace engine {

namespace detail {

// What dynamic_cast from a From to a Target gives, remembered per dynamic type. Components use
// no virtual inheritance and inherit From once, so in any object whose dynamic type is X (a
// complete X, or an X part still being built or torn down) the Target part lies at the same
// distance from the From part. A fixed table, so that a cast never allocates: once it is full,
// further types are cast the slow way. One table per thread, so worlds on two threads never share one.
template <class Target, class From>
class CastCache {
public:
    static Target* Cast(From* object) noexcept {
        const std::type_info* type = &typeid(*object);
        std::size_t slot = (BitCast<std::uintptr_t>(type) >> 4) & (kSlots - 1);
        for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            Entry& entry = s_Entries[slot];
            if (entry.type == type) {
                if (entry.offset == kNoMatch) return nullptr;
                return BitCast<Target*>(BitCast<std::uintptr_t>(object) + entry.offset);
            }
            if (entry.type == nullptr) {
                Target* result = dynamic_cast<Target*>(object);
                entry.type = type;
                entry.offset = result == nullptr
                                   ? kNoMatch
                                   : BitCast<std::uintptr_t>(result) - BitCast<std::uintptr_t>(object);
                return result;
            }
        }
        return dynamic_cast<Target*>(object);
    }

private:
    static constexpr std::size_t kSlots = 64;  // a power of two
    static constexpr std::uintptr_t kNoMatch = std::numeric_limits<std::uintptr_t>::max();

    struct Entry {
        const std::type_info* type = nullptr;
        std::uintptr_t offset = 0;  // added modulo 2^N, so negative distances work too
    };
    static constinit inline thread_local std::array<Entry, kSlots> s_Entries{};
};

}  // namespace detail

// dynamic_cast for components, without its cost: the engine asks "is this component a T?" for
// every component of every object it walks (type searches, raycasts, layout), and the standard
// cast compares type names along the class chain each time. T carries the const, as with
// dynamic_cast: ComponentCast<const Canvas>(component).
template <class T, class From>
[[nodiscard]] T* ComponentCast(From* object) noexcept {
    using Base = std::remove_cv_t<From>;
    using Target = std::remove_cv_t<T>;
    static_assert(std::is_base_of_v<Component, Base>, "ComponentCast casts from a component");
    static_assert(std::is_const_v<T> || !std::is_const_v<From>, "ComponentCast would drop const");
    if constexpr (std::is_base_of_v<Target, Base>) {
        return object;
    } else {
        if (object == nullptr) return nullptr;
        return detail::CastCache<Target, Base>::Cast(const_cast<Base*>(object));
    }
}

}  // namespace engine
