#include "engine/core/World.h"

namespace engine {
namespace {

std::unique_ptr<World>& StandbySlot() {
    thread_local std::unique_ptr<World> standby;
    return standby;
}

}  // namespace

World::~World() {
    // Later parts may refer to earlier ones (the match record to the rule book it was built on).
    while (!m_Parts.empty()) m_Parts.pop_back();
}

World& World::Standby() {
    auto& standby = StandbySlot();
    if (!standby) standby = std::make_unique<World>();
    return *standby;
}

std::unique_ptr<World> World::TakeStandby() {
    auto& standby = StandbySlot();
    std::unique_ptr<World> taken = standby ? std::move(standby) : std::make_unique<World>();
    standby = std::make_unique<World>();
    for (const auto& part : taken->m_Parts) part->CarryInto(*standby);
    return taken;
}

}  // namespace engine
