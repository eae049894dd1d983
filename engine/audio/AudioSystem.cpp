/*
 * Owns the mixer back-end and passes it real time, the master volume and one-shots that belong to
 * no source. The listener volume is stored here too, so that it outlives a change of back-end.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : WorldSystem(world), backend_(std::make_unique<RecordingMixer>())
{
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::onInput()
{
    backend_->update(world().clock().unscaledDeltaTime());
}

void AudioSystem::setBackend(std::unique_ptr<MixerBackend> backend)
{
    // A null argument falls back to a fresh recording mixer, so backend_ is never null for the
    // calls that use it.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingMixer>();
    backend_->setMasterVolume(listenerVolume_);
}

RecordingMixer* AudioSystem::recording()
{
    return dynamic_cast<RecordingMixer*>(backend_.get());
}

void AudioSystem::setListenerVolume(float volume)
{
    listenerVolume_ = Mathf::Clamp01(volume);
    backend_->setMasterVolume(listenerVolume_);
}

int AudioSystem::playOneShot(const AudioClip& clip, float volume, float pitch)
{
    MixerPlay play;
    play.clip = clip.name;
    play.file = clip.file;
    play.length = clip.length;
    // Out-of-range volumes are pulled in: 1.5 plays at 1.
    play.volume = Mathf::Clamp01(volume);
    play.pitch = pitch;
    play.oneShot = true;
    return backend_->start(play);
}

bool AudioSystem::takeClipFileRead()
{
    const bool first = !clipFileRead_;
    clipFileRead_ = true;
    return first;
}

}  // namespace engine
