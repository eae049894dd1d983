/*
 * Turns a source's settings into mixer voices and keeps their ids: one for its own clip, with 0
 * meaning none started, and a list for one-shots. Play calls copy the settings into the mixer
 * request; later volume and pitch changes go only to the own voice. Stopping, disabling and
 * destroying share one routine that ends all of them and clears the ids.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

// Copies the settings but not the voice ids, so a clone starts silent and cannot stop the
// original's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      playOnEnable_(other.playOnEnable_)
{
}

std::unique_ptr<Component> AudioSource::cloneComponent() const
{
    return std::make_unique<AudioSource>(*this);
}

void AudioSource::setVolume(float volume)
{
    volume_ = Mathf::Clamp01(volume);
    if (voice_ != 0) {
        world().system<AudioSystem>().backend().setVolume(voice_, volume_);
    }
}

void AudioSource::setPitch(float pitch)
{
    pitch_ = pitch;
    if (voice_ != 0) {
        world().system<AudioSystem>().backend().setPitch(voice_, pitch_);
    }
}

void AudioSource::play()
{
    if (!clip_ || !isActiveAndEnabled()) {
        return;
    }
    MixerBackend& mixer = world().system<AudioSystem>().backend();
    if (voice_ != 0) {
        mixer.stop(voice_);
    }
    MixerPlay p;
    p.clip = clip_->name;
    p.file = clip_->file;
    p.length = clip_->length;
    p.volume = volume_;
    p.pitch = pitch_;
    p.loop = loop_;
    voice_ = mixer.start(p);
}

void AudioSource::stop()
{
    stopVoices();
}

bool AudioSource::isPlaying() const
{
    if (voice_ == 0) {
        return false;
    }
    // A voice that ended by itself keeps its id here, so the mixer must be asked.
    return world().system<AudioSystem>().backend().isPlaying(voice_);
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale)
{
    if (!clip || !isActiveAndEnabled()) {
        return;
    }
    MixerBackend& mixer = world().system<AudioSystem>().backend();
    // Ended one-shots are dropped first, so the list does not grow with each sound played.
    std::erase_if(oneShots_, [&](int v) { return !mixer.isPlaying(v); });
    MixerPlay p;
    p.clip = clip->name;
    p.file = clip->file;
    p.length = clip->length;
    // Volume 0.5 with scale 3 gives 1.5, which plays at 1.
    p.volume = Mathf::Clamp01(volume_ * volumeScale);
    p.pitch = pitch_;
    p.oneShot = true;
    oneShots_.push_back(mixer.start(p));
}

void AudioSource::OnEnable()
{
    if (playOnEnable_) {
        play();
    }
}

void AudioSource::OnDisable()
{
    stopVoices();
}

void AudioSource::OnDestroy()
{
    stopVoices();
}

void AudioSource::stopVoices()
{
    if (voice_ == 0 && oneShots_.empty()) {
        return;
    }
    MixerBackend& mixer = world().system<AudioSystem>().backend();
    if (voice_ != 0) {
        mixer.stop(voice_);
        voice_ = 0;
    }
    for (const int v : oneShots_) {
        mixer.stop(v);
    }
    oneShots_.clear();
}

}  // namespace engine
