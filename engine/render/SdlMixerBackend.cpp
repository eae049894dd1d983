/*
 * Turns play requests into numbered voices, each tied to a mixer channel or, when no sound can be
 * produced, run as a silent timer. start() gets its samples from chunk(), which loads, resamples
 * and caches them, and then enters the voice's id in channelOwner_. The mixer reuses finished
 * channels, so a voice's channel number counts only while that table still names the voice.
 * update() has to be called regularly, because it alone advances the silent timers and drops ended
 * voices from the list.
 */
#include "engine/render/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine::render {

namespace {

constexpr int ChannelCount = 32;

int pitchKey(float pitch)
{
    return static_cast<int>(std::lround(std::fabs(pitch) * 100.0f));
}

}  // namespace

SdlMixerBackend::SdlMixerBackend(std::filesystem::path assetsFolder, Log& log)
    : assetsFolder_(std::move(assetsFolder)), log_(log)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.error(std::string("sound: no audio device, playing silence (") + SDL_GetError() + ")");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.error(std::string("sound: the mixer did not open, playing silence (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may have opened with other values than requested. Loaded chunks are in this
    // actual format, so chunk() needs it for resampling.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(ChannelCount);
    // 0 marks a channel without an owner, which works because voice ids start at 1.
    channelOwner_.assign(ChannelCount, 0);
    open_ = true;
}

SdlMixerBackend::~SdlMixerBackend()
{
    // The constructor's failure paths have already released what they acquired.
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) {
        if (c != nullptr) {
            Mix_FreeChunk(c);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::start(const MixerPlay& play)
{
    Voice v;
    v.id = nextVoice_++;
    v.length = play.length;
    v.pitch = play.pitch;
    v.volume = play.volume;
    v.loop = play.loop;
    // A pitch of 0 has no playable rate, so such a voice stays a silent timer.
    if (open_ && !play.file.empty() && play.pitch != 0.0f) {
        if (Mix_Chunk* c = chunk(play.file, play.pitch)) {
            const int channel = Mix_PlayChannel(-1, c, play.loop ? -1 : 0);
            if (channel >= 0 && channel < static_cast<int>(channelOwner_.size())) {
                v.channel = channel;
                // Ownership must be entered before applyVolume(), which ignores voices that don't
                // own their channel. The volume has to be set here because a channel keeps the
                // level of its previous sound.
                channelOwner_[static_cast<size_t>(channel)] = v.id;
                applyVolume(v);
            }
        }
    }
    voices_.push_back(v);
    return v.id;
}

void SdlMixerBackend::stop(int voice)
{
    Voice* v = find(voice);
    if (v == nullptr || !v->playing) {
        return;
    }
    // The channel may have passed to a newer voice since this one's sound ended, and halting it
    // then would cut off the wrong sound.
    if (v->channel >= 0 && channelOwner_[static_cast<size_t>(v->channel)] == v->id) {
        Mix_HaltChannel(v->channel);
        channelOwner_[static_cast<size_t>(v->channel)] = 0;
    }
    v->playing = false;
}

void SdlMixerBackend::setVolume(int voice, float volume)
{
    if (Voice* v = find(voice)) {
        v->volume = volume;
        applyVolume(*v);
    }
}

void SdlMixerBackend::setPitch(int voice, float pitch)
{
    // A sounding chunk keeps its rate; the new pitch counts for the silent timer and the next play.
    if (Voice* v = find(voice)) {
        v->pitch = pitch;
    }
}

bool SdlMixerBackend::isPlaying(int voice) const
{
    const Voice* v = find(voice);
    if (v == nullptr || !v->playing) {
        return false;
    }
    // A silent timer has no channel to ask, so it counts as playing until update() or stop() ends
    // it.
    if (v->channel < 0) {
        return true;
    }
    return channelOwner_[static_cast<size_t>(v->channel)] == v->id && Mix_Playing(v->channel) != 0;
}

void SdlMixerBackend::setMasterVolume(float volume)
{
    master_ = volume;
    for (const auto& v : voices_) {
        applyVolume(v);
    }
}

void SdlMixerBackend::update(double seconds)
{
    for (auto& v : voices_) {
        if (!v.playing) {
            continue;
        }
        if (v.channel >= 0) {
            const bool owns = channelOwner_[static_cast<size_t>(v.channel)] == v.id;
            // The sound is over when the channel has gone quiet or already carries another voice.
            // The owner entry is cleared only in the first case, since otherwise it belongs to the
            // newer voice.
            if (!owns || Mix_Playing(v.channel) == 0) {
                v.playing = false;
                if (owns) {
                    channelOwner_[static_cast<size_t>(v.channel)] = 0;
                }
            }
            continue;
        }
        v.elapsed += seconds;
        const double rate = std::fabs(static_cast<double>(v.pitch));
        // A clip of 3 seconds at pitch 1.5 ends once 2 seconds have elapsed. Looping voices and
        // those at pitch 0 run until stopped.
        if (!v.loop && rate > 0.0 && v.elapsed * rate >= v.length) {
            v.playing = false;
        }
    }
    // After this the id is unknown to find(), so later calls for the voice do nothing. Pointers
    // from find() must not be kept across this point.
    std::erase_if(voices_, [](const Voice& v) { return !v.playing; });
}

SdlMixerBackend::Voice* SdlMixerBackend::find(int voice)
{
    for (auto& v : voices_) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

const SdlMixerBackend::Voice* SdlMixerBackend::find(int voice) const
{
    for (const auto& v : voices_) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& file, float pitch)
{
    const auto key = std::make_pair(file, pitchKey(pitch));
    // A null entry is a hit too, so a file that failed to load is not tried again.
    if (const auto it = chunks_.find(key); it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* result = nullptr;
    const std::filesystem::path path = assetsFolder_ / file;
    // Sound files come from the assets folder only.
    if (Files::isInside(assetsFolder_, path) && std::filesystem::is_regular_file(path)) {
        result = Mix_LoadWAV(path.string().c_str());
    }
    if (result != nullptr && key.second != 100) {
        // Played at rate x pitch: treat the samples as recorded at frequency x pitch and convert back.
        SDL_AudioCVT cvt;
        // At 44100 Hz and pitch 2 the samples are declared as 88200 Hz. Converting them to 44100
        // halves their number, so they play twice as fast and an octave higher. The minimum of 1
        // keeps a tiny pitch from giving a rate of 0.
        const int from = std::max(1, static_cast<int>(std::lround(frequency_ * std::fabs(pitch))));
        if (SDL_BuildAudioCVT(&cvt, format_, static_cast<Uint8>(channels_), from, format_,
                              static_cast<Uint8>(channels_), frequency_) > 0) {
            cvt.len = static_cast<int>(result->alen);
            // The conversion works in place and may need more room than the input, hence the
            // factor len_mult.
            cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)));
            if (cvt.buf != nullptr) {
                std::memcpy(cvt.buf, result->abuf, result->alen);
                if (SDL_ConvertAudio(&cvt) == 0) {
                    Mix_Chunk* pitched = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.len_cvt));
                    if (pitched != nullptr) {
                        // The chunk owns the converted samples from now on.
                        pitched->allocated = 1;
                        Mix_FreeChunk(result);
                        result = pitched;
                        // Ownership has moved to the chunk, so the free below must see null. On
                        // the failing paths it releases the buffer and the unpitched sound stays
                        // in use.
                        cvt.buf = nullptr;
                    }
                }
                SDL_free(cvt.buf);
            }
        }
    }
    // The cache has an entry per pitch, so this separate list is what limits the warning to one
    // per file.
    if (result == nullptr && std::find(reportedFiles_.begin(), reportedFiles_.end(), file) == reportedFiles_.end()) {
        reportedFiles_.push_back(file);
        log_.warning("sound file not found or unreadable, playing silence: " + file);
    }
    chunks_[key] = result;
    return result;
}

void SdlMixerBackend::applyVolume(const Voice& v) const
{
    if (v.channel < 0 || channelOwner_[static_cast<size_t>(v.channel)] != v.id) {
        return;
    }
    // A voice at 0.5 under a master of 0.5 gives 0.25, which is 32 on the mixer's scale of 0 to
    // 128.
    const float level = std::clamp(v.volume * master_, 0.0f, 1.0f);
    Mix_Volume(v.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

}  // namespace engine::render
