#pragma once
// Plays a clip once from an animation event, through the toolkit's one-shot play.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

/// A sound for animation events.
class PlaySoundOnAnimation : public engine::Component {
public:
    /// The clip played.
    std::shared_ptr<const engine::AudioClip> m_AC;

    PlaySoundOnAnimation();
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<PlaySoundOnAnimation>(*this);
    }

    /// Plays m_AC once (volume 1, pitch 1, not an in-game sound).
    void Play_Sound();
};
