#pragma once
// The windowed program's sound output: SDL_mixer channels behind the engine's mixer interface.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/MixerBackend.h"

struct Mix_Chunk;

namespace engine {
class Log;
}

namespace engine::render {

/// Plays voices on SDL_mixer channels. Files are looked up under the assets folder; a voice whose file is
/// missing or cannot be decoded, or that finds no free channel, plays silence of its clip's length (as a
/// timer). Pitch is applied by resampling the sound once per file and pitch. When no audio device can be
/// opened (use SDL_AUDIODRIVER=dummy where there is none) every voice is such a silent timer.
class SdlMixerBackend : public MixerBackend {
public:
    /// Opens the audio device; a failure is logged once to `log` and leaves the back-end silent.
    SdlMixerBackend(std::filesystem::path assetsFolder, Log& log);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    /// True when an audio device is open.
    bool deviceOpen() const { return open_; }

    int start(const MixerPlay& play) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPitch(int voice, float pitch) override;
    bool isPlaying(int voice) const override;
    void setMasterVolume(float volume) override;
    void update(double seconds) override;

private:
    struct Voice {
        int id = 0;
        int channel = -1;  // -1: a silent timer
        float length = 0.0f;
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
        double elapsed = 0.0;
        bool playing = true;
    };

    Voice* find(int voice);
    const Voice* find(int voice) const;
    /// The decoded sound of a file at a pitch, or null; cached.
    Mix_Chunk* chunk(const std::string& file, float pitch);
    void applyVolume(const Voice& v) const;

    std::filesystem::path assetsFolder_;
    Log& log_;
    bool open_ = false;
    int frequency_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    float master_ = 1.0f;
    int nextVoice_ = 1;
    std::vector<Voice> voices_;
    std::vector<int> channelOwner_;  // voice id per channel
    std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;  // (file, pitch in hundredths)
    std::vector<std::string> reportedFiles_;
};

}  // namespace engine::render
