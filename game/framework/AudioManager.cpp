/*
 * Looks the sound type up in the shared table and plays its clip through the audio source, which
 * is needed only once there is a clip to play.
 */
#include "game/framework/AudioManager.h"

#include "engine/core/Debug.h"

namespace game {

void AudioManager::PlaySE(SEParam::SEType seType) {
    const engine::AudioClip clip = SearchSE(seType);
    // Covers a silent entry as well as an unlisted type, which SearchSE has logged already.
    if (clip.empty()) return;
    if (!m_AudioSource) {
        engine::Debug::LogError("AudioManager on '{}' has no audio source", gameObject().name());
        return;
    }
    m_AudioSource->PlayOneShot(clip, 1.0f);
}

engine::AudioClip AudioManager::SearchSE(SEParam::SEType seType) const {
    if (m_SEParam != nullptr) {
        for (const SEParam::SEData& entry : m_SEParam->SoundEffects()) {
            if (entry.SEType() == seType) return entry.Clip();
        }
    }
    engine::Debug::LogError("エフェクト[{0}]が登録されていません。", EnumName(seType));
    return {};
}

}  // namespace game
