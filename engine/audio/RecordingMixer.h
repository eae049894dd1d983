#pragma once
// A mixer that plays nothing and records every voice: what played, at what volume and pitch.

#include <cstddef>
#include <vector>

#include "engine/audio/MixerBackend.h"

namespace engine {

/// One voice as the recording mixer saw it.
struct MixerRecord {
    int voice = 0;
    MixerPlay play;        ///< as started
    float volume = 1.0f;   ///< current volume (changes after start show here)
    float pitch = 1.0f;    ///< current pitch
    double elapsed = 0.0;  ///< seconds the voice has been sounding
    bool playing = true;
    bool stopped = false;  ///< ended by stop() rather than by its end
};

/// The default back-end of a world (tests, headless runs). Voices end by the real time passed in update().
class RecordingMixer : public MixerBackend {
public:
    int start(const MixerPlay& play) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPitch(int voice, float pitch) override;
    bool isPlaying(int voice) const override;
    void setMasterVolume(float volume) override { masterVolume_ = volume; }
    void update(double seconds) override;

    /// Records kept at most: past it, half of them go, the oldest ended voices first.
    static constexpr std::size_t RecordLimit = 1024;

    /// Every voice started, in start order (of a long run, the newest RecordLimit and those still sounding).
    const std::vector<MixerRecord>& records() const { return records_; }
    /// The record of a voice, or null.
    const MixerRecord* record(int voice) const;
    /// The newest record, or null.
    const MixerRecord* last() const { return records_.empty() ? nullptr : &records_.back(); }
    /// Voices sounding now.
    int playingCount() const;
    float masterVolume() const { return masterVolume_; }
    /// Forgets every record (voices sounding now are dropped).
    void clear()
    {
        records_.clear();
        sounding_.clear();
    }

private:
    MixerRecord* find(int voice);

    std::vector<MixerRecord> records_;
    std::vector<int> sounding_;  ///< voices playing as of the last update or start, in start order
    float masterVolume_ = 1.0f;
    int nextVoice_ = 1;
};

}  // namespace engine
