#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct SlotTable {
    std::vector<detail::ObjectSlot> slots{detail::ObjectSlot{}};  // slot 0 is never used
    std::vector<std::uint32_t> free;
    std::uint64_t nextInstanceId = 1;
};

// One table per thread: a world's objects live and die on the thread that runs it, and a
// thread's table outlives each of its worlds, so a reference kept from an ended world reads null
// instead of finding another object in its slot.
SlotTable& Table() {
    thread_local SlotTable table;
    return table;
}

}  // namespace

namespace detail {

Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation) noexcept {
    const auto& slots = Table().slots;
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const ObjectSlot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace detail

Object::Object(std::string name) : m_Name(std::move(name)) {
    SlotTable& t = Table();
    if (!t.free.empty()) {
        m_Slot = t.free.back();
        t.free.pop_back();
    } else {
        m_Slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[m_Slot].object = this;
    m_Generation = t.slots[m_Slot].generation;
    m_InstanceId = t.nextInstanceId++;
}

Object::~Object() {
    Retire();
}

void Object::Retire() noexcept {
    if (m_Retired) return;
    m_Retired = true;
    SlotTable& t = Table();
    detail::ObjectSlot& s = t.slots[m_Slot];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(m_Slot);
}

}  // namespace engine
