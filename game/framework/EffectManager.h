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

    // Builds instances until the type's pool holds `count` live ones, switched off under the
    // holder (whose scene they then share), so that a scene's load pays for what its play would
    // otherwise create mid-frame. An instance that has never been shown is placed on its first
    // use as a new one would be: the template's own turn and scale, under the requested parent.
    // A type without a template logs the usual error and builds nothing.
    void Prewarm(EffectParam::EffectType type, std::size_t count, engine::Transform* holder);

    // Authored
    const EffectParam* m_EffectParam = nullptr;  // the run's shared table; null reads as an empty one

private:
    // The template of the first entry of that type, or none.
    [[nodiscard]] engine::ObjectTemplate SearchEffect(EffectParam::EffectType type) const;

    struct PooledEffect {
        engine::Ref<engine::GameObject> instance;
        bool isUnused = false;  // prewarmed and never shown yet
    };

    // Instantiates the type's template under the parent with the life checker that returns it to
    // the pool; null when the type has no template.
    engine::GameObject* CreateInstance(EffectParam::EffectType type, engine::Transform* parent);

    // The instances live under their parents (and die with their scenes); the pool only refers
    // to them.
    std::map<EffectParam::EffectType, std::vector<PooledEffect>> m_poolEffect;
};

}  // namespace game
