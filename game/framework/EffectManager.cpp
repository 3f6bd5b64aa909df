/*
 * Shows effects from a pool per type, taking the first inactive instance and building another only
 * when all live ones are still active. Being inactive is the sole sign that an instance is free,
 * so whatever switches one off hands it back. Prewarm fills the same pools ahead of time with
 * instances marked as never shown, which PlayEffect places differently on their first use.
 */
#include "game/framework/EffectManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/framework/ParticleLifeChecker.h"

namespace game {

engine::GameObject* EffectManager::PlayEffect(EffectParam::EffectType type, const engine::Vector3& pos,
                                              engine::Transform* parent) {
    auto& pool = m_poolEffect[type];

    for (std::size_t i = 0; i < pool.size();) {
        engine::GameObject* instance = pool[i].instance.Get();
        // The index stays put after the erase, because the next entry has moved into this slot.
        if (instance == nullptr) {
            // Gone with the scene that held its parent.
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!instance->activeSelf()) {
            if (pool[i].isUnused) {
                // As a new instance: the template's local turn and scale under the new parent.
                instance->transform().SetParent(parent, false);
                // Set after the parent: the instance keeps its local placement when it changes
                // parents, so an earlier world position would be lost.
                instance->transform().SetPosition(pos);
                pool[i].isUnused = false;
            } else {
                // A reused instance is placed first and then moved under the parent with its world
                // placement kept, so it still ends up at `pos`.
                instance->transform().SetPosition(pos);
                instance->transform().SetParent(parent, true);
            }
            instance->SetActive(true);
            return instance;
        }
        ++i;
    }

    engine::GameObject* instance = CreateInstance(type, parent);
    if (instance == nullptr) return nullptr;
    instance->transform().SetPosition(pos);
    pool.push_back({instance, false});
    return instance;
}

void EffectManager::Prewarm(EffectParam::EffectType type, std::size_t count, engine::Transform* holder) {
    auto& pool = m_poolEffect[type];
    // Destroyed instances must go first, or they would count towards the target. With 3 live and 2
    // destroyed entries and a `count` of 5, two new ones are built.
    std::erase_if(pool, [](const PooledEffect& entry) { return !entry.instance; });
    if (pool.size() >= count) return;
    pool.reserve(count);
    while (pool.size() < count) {
        engine::GameObject* instance = CreateInstance(type, holder);
        if (instance == nullptr) return;
        instance->SetActive(false);
        pool.push_back({instance, true});
    }
}

engine::GameObject* EffectManager::CreateInstance(EffectParam::EffectType type, engine::Transform* parent) {
    const engine::ObjectTemplate effectTemplate = SearchEffect(type);
    if (!effectTemplate) return nullptr;
    engine::GameObject& instance = engine::Instantiate(effectTemplate, parent);
    instance.AddComponent<ParticleLifeChecker>();
    return &instance;
}

std::size_t EffectManager::PoolCount(EffectParam::EffectType type) const {
    // Uses find rather than the index operator, so asking about a type adds no empty pool.
    const auto it = m_poolEffect.find(type);
    return it != m_poolEffect.end() ? it->second.size() : 0;
}

engine::ObjectTemplate EffectManager::SearchEffect(EffectParam::EffectType type) const {
    if (m_EffectParam != nullptr) {
        for (const EffectParam::EffectData& entry : m_EffectParam->Effects()) {
            if (entry.EffectType() == type) return entry.Template();
        }
    }
    engine::Debug::LogError("エフェクト[{0}]が登録されていません。", EnumName(type));
    return {};
}

}  // namespace game
