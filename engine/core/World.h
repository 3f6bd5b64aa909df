#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// What one running game holds besides its objects: the clock, the random generator, input, the
// screen, the render lists, the audio and analytics services, the name tables, the parameter
// assets. Each engine folder (and each layer above) keeps its own part in a slot of the world,
// created on first use, so this file names none of them.
//
// A Runtime owns one world and makes it current on its thread while it lives; the static-looking
// accessors (Time::deltaTime(), Input::touchCount(), an Instance()) read the current world, so
// two threads can each run a game of their own. A thread without a Runtime has a standby world;
// the next Runtime on that thread takes it over, so what is set up before it starts (the seed,
// the window's screen, the audio device, the data folder) is that Runtime's, and what it leaves
// behind ends with it. Settings (a part type that declares `static constexpr bool
// kCarriedToNextWorld = true`, such as the data folder) are copied into the thread's next standby
// world as well, so they hold for every later Runtime on the thread until changed.
class World {
public:
    World() { m_Slots.reserve(kExpectedSlots); }
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the Runtime running on this thread, else the thread's standby world.
    [[nodiscard]] static World& Current() noexcept {
        World* world = t_Current;
        return world != nullptr ? *world : Standby();
    }

    // This world's T, default-constructed on first use.
    template <class T>
    [[nodiscard]] T& Get() {
        const std::size_t index = SlotIndex<T>();
        if (index < m_Slots.size() && m_Slots[index] != nullptr) return *static_cast<T*>(m_Slots[index]);
        return Create<T>(index);
    }

private:
    friend class Runtime;

    // Roughly how many kinds of state the game keeps, so the table rarely grows.
    static constexpr std::size_t kExpectedSlots = 48;

    struct Part {
        virtual ~Part() = default;
        virtual void CarryInto(World& next) const = 0;
    };
    template <class T>
    struct PartOf final : Part {
        T value{};
        void CarryInto([[maybe_unused]] World& next) const override {
            if constexpr (requires { requires T::kCarriedToNextWorld; }) next.Get<T>() = value;
        }
    };

    // Slot numbers are handed out per type, once per process, in the order types are first used.
    static std::size_t NextSlotIndex() noexcept {
        static std::atomic<std::size_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    template <class T>
    static std::size_t SlotIndex() noexcept {
        static const std::size_t index = NextSlotIndex();
        return index;
    }

    // Out of line, so that the lookup above stays small enough to inline.
    template <class T>
    [[gnu::cold, gnu::noinline]] T& Create(std::size_t index) {
        auto part = std::make_unique<PartOf<T>>();
        T& value = part->value;
        if (index >= m_Slots.size()) m_Slots.resize(index + 1, nullptr);
        m_Slots[index] = &value;
        m_Parts.push_back(std::move(part));
        return value;
    }

    // The standby world of this thread, made on first use.
    static World& Standby();
    // Hands the standby world over to a starting Runtime; the thread gets a fresh one.
    static std::unique_ptr<World> TakeStandby();
    static void SetCurrent(World* world) noexcept { t_Current = world; }

    static constinit inline thread_local World* t_Current = nullptr;

    std::vector<void*> m_Slots;                // by slot number; null where unused
    std::vector<std::unique_ptr<Part>> m_Parts;  // in creation order
};

}  // namespace engine
