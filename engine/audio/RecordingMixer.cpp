#include "engine/audio/RecordingMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int RecordingMixer::start(const MixerPlay& play)
{
    MixerRecord r;
    r.voice = nextVoice_++;
    r.play = play;
    r.volume = play.volume;
    r.pitch = play.pitch;
    if (records_.size() >= RecordLimit) {
        // A long headless run plays sounds for hours: the oldest ended voices go, sounding ones stay.
        std::size_t drop = records_.size() - RecordLimit / 2;
        std::erase_if(records_, [&drop](const MixerRecord& old) { return drop > 0 && !old.playing && drop-- > 0; });
    }
    records_.push_back(r);
    return r.voice;
}

void RecordingMixer::stop(int voice)
{
    MixerRecord* r = find(voice);
    if (r != nullptr && r->playing) {
        r->playing = false;
        r->stopped = true;
    }
}

void RecordingMixer::setVolume(int voice, float volume)
{
    if (MixerRecord* r = find(voice)) {
        r->volume = volume;
    }
}

void RecordingMixer::setPitch(int voice, float pitch)
{
    if (MixerRecord* r = find(voice)) {
        r->pitch = pitch;
    }
}

bool RecordingMixer::isPlaying(int voice) const
{
    const MixerRecord* r = record(voice);
    return r != nullptr && r->playing;
}

void RecordingMixer::update(double seconds)
{
    for (auto& r : records_) {
        if (!r.playing) {
            continue;
        }
        r.elapsed += seconds;
        // A voice covers `length` seconds of sound at pitch 1; at pitch 0 it holds forever.
        const double rate = std::fabs(static_cast<double>(r.pitch));
        if (!r.play.loop && rate > 0.0 && r.elapsed * rate >= r.play.length) {
            r.playing = false;
        }
    }
}

const MixerRecord* RecordingMixer::record(int voice) const
{
    for (const auto& r : records_) {
        if (r.voice == voice) {
            return &r;
        }
    }
    return nullptr;
}

int RecordingMixer::playingCount() const
{
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const MixerRecord& r) { return r.playing; }));
}

MixerRecord* RecordingMixer::find(int voice)
{
    for (auto& r : records_) {
        if (r.voice == voice) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace engine
