#include "engine/audio/RecordingMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    sounding_.push_back(r.voice);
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
    // Only the voices still sounding: a long run keeps up to RecordLimit ended ones. Both lists are in voice
    // order, so each voice's record is looked for after the last one found.
    auto from = records_.begin();
    std::erase_if(sounding_, [this, seconds, &from](int voice) {
        from = std::lower_bound(from, records_.end(), voice, [](const MixerRecord& r, int v) { return r.voice < v; });
        MixerRecord* r = from != records_.end() && from->voice == voice ? &*from : nullptr;
        if (r == nullptr || !r->playing) {
            return true;
        }
        r->elapsed += seconds;
        // A voice covers `length` seconds of sound at pitch 1; at pitch 0 it holds forever.
        const double rate = std::fabs(static_cast<double>(r->pitch));
        if (!r->play.loop && rate > 0.0 && r->elapsed * rate >= r->play.length) {
            r->playing = false;
            return true;
        }
        return false;
    });
}

const MixerRecord* RecordingMixer::record(int voice) const
{
    // Records stay in start order, so in voice order.
    const auto it = std::lower_bound(records_.begin(), records_.end(), voice,
                                     [](const MixerRecord& r, int v) { return r.voice < v; });
    return it != records_.end() && it->voice == voice ? &*it : nullptr;
}

int RecordingMixer::playingCount() const
{
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const MixerRecord& r) { return r.playing; }));
}

MixerRecord* RecordingMixer::find(int voice)
{
    return const_cast<MixerRecord*>(std::as_const(*this).record(voice));
}

}  // namespace engine
