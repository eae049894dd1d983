/*
 * Filters interface sounds before handing them to the audio system, remembering just the latest
 * clip and its time.
 */
#include "engine/ui/UiSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine::ui {

void UiSound::setGlobalVolume(float volume)
{
    globalVolume_ = Mathf::Clamp01(volume);
}

int UiSound::play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch, bool inGame)
{
    if (muteRule_ && muteRule_(inGame)) {
        return 0;
    }
    const double now = world_.clock().unscaledTime();
    // A refused repeat does not extend the window: with plays at 0, 0.06 and 0.12 s, the third one
    // sounds.
    if (clip && lastClip_.lock() == clip && now - lastTime_ < RepeatWindow - 1e-9) {
        return 0;
    }
    // Recorded before the volume check, so a play too quiet to be heard also opens the repeat
    // window.
    lastClip_ = clip;
    lastTime_ = now;
    const float scaled = volume * globalVolume_;
    if (!clip || scaled <= 0.01f) {
        return 0;
    }
    AudioSystem* audio = world_.findSystem<AudioSystem>();
    if (audio == nullptr) {
        return 0;
    }
    return audio->playOneShot(*clip, scaled, pitch);
}

int UiSound::play(std::string_view clipPath, float volume, float pitch, bool inGame)
{
    return play(AudioClip::Find(world_, clipPath), volume, pitch, inGame);
}

}  // namespace engine::ui
