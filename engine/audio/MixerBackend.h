#pragma once
// The sound output behind the audio sources: a recording back-end for tests, SDL_mixer for the window.

#include <string>

namespace engine {

/// What a voice plays.
struct MixerPlay {
    std::string clip;     ///< clip name
    std::string file;     ///< sound file path ("" or missing: silence of `length`)
    float length = 0.0f;  ///< clip seconds at pitch 1
    float volume = 1.0f;  ///< 0..1, before the master volume
    float pitch = 1.0f;   ///< playback rate factor (a voice lasts length / |pitch|; pitch 0 holds)
    bool loop = false;
    bool oneShot = false;  ///< played by playOneShot (not the source's own voice)
};

/// A mixer of voices. Output level = voice volume x master volume. Main thread only.
class MixerBackend {
public:
    virtual ~MixerBackend() = default;

    /// Starts a voice; returns its id [> 0].
    virtual int start(const MixerPlay& play) = 0;
    /// Stops a voice (an ended or unknown voice is ignored).
    virtual void stop(int voice) = 0;
    /// Changes a playing voice's volume [0..1].
    virtual void setVolume(int voice, float volume) = 0;
    /// Changes a playing voice's pitch.
    virtual void setPitch(int voice, float pitch) = 0;
    /// True while a voice sounds (a once voice ends after length / |pitch| seconds).
    virtual bool isPlaying(int voice) const = 0;
    /// The listener volume applied to every voice [0..1].
    virtual void setMasterVolume(float volume) = 0;
    /// Lets `seconds` of real time pass (the audio system calls it once per frame, unscaled).
    virtual void update(double seconds) = 0;
};

}  // namespace engine
