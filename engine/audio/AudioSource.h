#pragma once
// A sound emitter on a scene object: one clip of its own plus one-shots.

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip;

/// Plays its clip through the world's mixer. Disabling the source (or hiding its object) stops every
/// voice it started; with play-when-shown set it starts its clip each time it is enabled on an active object.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    std::unique_ptr<Component> cloneComponent() const override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// Sets the clip of the next play (a playing voice goes on with the old clip).
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    /// Sets looping for the next play.
    void setLoop(bool loop) { loop_ = loop; }
    /// Volume 0..1 as stored: values outside are clamped when set, so 1.5 reads back 1.
    float volume() const { return volume_; }
    void setVolume(float volume);
    /// Playback rate factor of the source's voices. [Default: 1]
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    /// Play the clip whenever the source is enabled on an active object (play-when-shown). [Default: off]
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool on) { playOnEnable_ = on; }

    /// Plays the clip from its start (restarting a playing one); nothing without a clip or when inactive.
    void play();
    /// Stops the clip's voice and every one-shot of this source.
    void stop();
    /// True while the clip's own voice sounds (one-shots do not count).
    bool isPlaying() const;
    /// Plays a clip once over whatever plays, at volume() x volumeScale (clamped 0..1) and pitch().
    void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void stopVoices();

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playOnEnable_ = false;
    int voice_ = 0;
    std::vector<int> oneShots_;
};

}  // namespace engine
