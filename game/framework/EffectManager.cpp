#include "game/framework/EffectManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/framework/ParticleLifeChecker.h"

namespace game {

engine::GameObject* EffectManager::PlayEffect(EffectParam::EffectType type, const engine::Vector3& pos,
                                              engine::Transform* parent) {
    auto& pool = m_poolEffect[type];

    for (std::size_t i = 0; i < pool.size();) {
        engine::GameObject* instance = pool[i].Get();
        if (instance == nullptr) {
            // Gone with the scene that held its parent.
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!instance->activeSelf()) {
            instance->transform().SetPosition(pos);
            instance->transform().SetParent(parent, true);
            instance->SetActive(true);
            return instance;
        }
        ++i;
    }

    const engine::ObjectTemplate effectTemplate = SearchEffect(type);
    if (!effectTemplate) return nullptr;
    engine::GameObject& instance = engine::Instantiate(effectTemplate, parent);
    instance.transform().SetPosition(pos);
    instance.AddComponent<ParticleLifeChecker>();
    pool.emplace_back(instance);
    return &instance;
}

std::size_t EffectManager::PoolCount(EffectParam::EffectType type) const {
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
