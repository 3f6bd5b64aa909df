#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A non-owning reference to an engine object that reads as null once the object is destroyed.
// Copying is free and it never dangles; it is how anything but the owner refers to an object.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* target) noexcept {  // NOLINT: implicit on purpose, like a pointer
        if (target != nullptr && !target->IsDestroyed()) {
            const Object& o = *target;
            m_Slot = o.m_Slot;
            m_Generation = o.m_Generation;
        }
    }
    Ref(T& target) noexcept : Ref(&target) {}  // NOLINT
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
    noexcept : Ref(other.Get()) {}  // NOLINT

    [[nodiscard]] T* Get() const noexcept {
        return static_cast<T*>(detail::ResolveSlot(m_Slot, m_Generation));
    }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
};

}  // namespace engine
