#pragma once
// The sound of one world: the mixer back-end and the listener volume.

#include <memory>

#include "engine/audio/MixerBackend.h"
#include "engine/core/WorldSystem.h"

namespace engine {

struct AudioClip;
class RecordingMixer;

/// Owns the mixer (a RecordingMixer unless a program sets another) and lets real time pass for its voices
/// at the start of every frame (unscaled: sounds do not follow the time scale).
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    int priority() const override { return -900; }
    void onInput() override;

    /// Replaces the back-end (voices of the old one are dropped); it takes the listener volume.
    void setBackend(std::unique_ptr<MixerBackend> backend);
    MixerBackend& backend() { return *backend_; }
    /// The back-end as a recording mixer, or null when another back-end is set.
    RecordingMixer* recording();

    /// Volume of everything heard [0..1]; values outside are clamped.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    /// Plays a clip once, tied to no source (volume clamped to 0..1); returns the voice, 0 when nothing played.
    int playOneShot(const AudioClip& clip, float volume, float pitch);

    /// True until the clip data file has been read once in this world; marks it read.
    bool takeClipFileRead();

private:
    std::unique_ptr<MixerBackend> backend_;
    float listenerVolume_ = 1.0f;
    bool clipFileRead_ = false;
};

}  // namespace engine
