#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/EffectParam.h"
#include "game/framework/SingletonComponent.h"

namespace game {

// The effect service: shows an effect from its template and keeps, per type, every instance it
// made, reusing one that has finished instead of building another.
class EffectManager final : public SingletonComponent<EffectManager> {
public:
    // Shows the effect at the world position as a child of the parent and returns its object.
    // A type without a template logs an error, spawns nothing and returns null; callers that
    // move the effect further must check.
    engine::GameObject* PlayEffect(EffectParam::EffectType type, const engine::Vector3& pos,
                                   engine::Transform* parent);

    // Instances held for the type, including destroyed ones not yet walked past.
    [[nodiscard]] std::size_t PoolCount(EffectParam::EffectType type) const;

    // Authored
    const EffectParam* m_EffectParam = nullptr;  // the run's shared table; null reads as an empty one

private:
    // The template of the first entry of that type, or none.
    [[nodiscard]] engine::ObjectTemplate SearchEffect(EffectParam::EffectType type) const;

    // The instances live under their parents (and die with their scenes); the pool only refers
    // to them.
    std::map<EffectParam::EffectType, std::vector<engine::Ref<engine::GameObject>>> m_poolEffect;
};

}  // namespace game
