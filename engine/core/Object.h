#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace engine {

// Base of every engine object (game objects and components). Each object owns a slot in a
// generation-checked table, so that non-owning references can tell when it is gone.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] const std::string& name() const noexcept { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // Unique while the object lives; never reused for another object during the run.
    [[nodiscard]] std::uint64_t GetInstanceID() const noexcept { return m_InstanceId; }

    // True from the moment Destroy is requested; references read as null from then on.
    [[nodiscard]] bool IsDestroyed() const noexcept { return m_Retired; }

protected:
    explicit Object(std::string name = {});

private:
    template <class T>
    friend class Ref;
    friend class Runtime;

    // Marks the object as destroyed for every reference; its memory is freed later.
    void Retire() noexcept;

    std::string m_Name;
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
    std::uint64_t m_InstanceId = 0;
    bool m_Retired = false;
};

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// The slot table behind Ref, one per thread.
[[nodiscard]] Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation) noexcept;

}  // namespace detail

}  // namespace engine
