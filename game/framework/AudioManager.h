#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/framework/SEParam.h"
#include "game/framework/SingletonComponent.h"

namespace game {

// The sound-effect service: plays the clip listed for a sound type once, layered over whatever
// is already playing, on its one audio source.
class AudioManager final : public SingletonComponent<AudioManager> {
public:
    // Plays the clip of that type at full volume; a type without an entry logs an error and
    // plays nothing.
    void PlaySE(SEParam::SEType seType);

    // Authored
    const SEParam* m_SEParam = nullptr;  // the run's shared table; null reads as an empty one
    engine::Ref<engine::AudioSource> m_AudioSource;

private:
    // The clip of the first entry of that type, or no clip.
    [[nodiscard]] engine::AudioClip SearchSE(SEParam::SEType seType) const;
};

}  // namespace game
