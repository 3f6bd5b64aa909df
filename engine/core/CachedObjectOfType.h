#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

// Answers FindObjectOfType<T>() for something that asks every frame, without walking every
// component each time. It remembers every component of type T, active or not, in creation order,
// and searches again only when a component has been created or freed since (a scene load, an
// instantiation); in between it returns the first remembered one whose object is active, which
// is what the full search would find.
template <class T>
class CachedObjectOfType {
public:
    CachedObjectOfType() { m_Candidates.reserve(4); }

    [[nodiscard]] T* Find() {
        const Runtime& runtime = Runtime::Current();
        if (m_Version != Runtime::componentSetVersion()) Refresh(runtime);
        for (const Ref<T>& candidate : m_Candidates) {
            T* found = candidate.Get();
            if (found != nullptr && found->gameObject().activeInHierarchy()) return found;
        }
        return nullptr;
    }

private:
    void Refresh(const Runtime& runtime) {
        m_Candidates.clear();
        m_Scratch.clear();
        runtime.FindObjectsOfType(m_Scratch, true);
        m_Candidates.assign(m_Scratch.begin(), m_Scratch.end());
        m_Version = Runtime::componentSetVersion();
    }

    std::vector<Ref<T>> m_Candidates;
    std::vector<T*> m_Scratch;
    std::uint64_t m_Version = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace engine
