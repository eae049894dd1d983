// The sound source block of scene and model files:
//   "AudioSource": { "clip": resource path, "volume": 1, "loop": false, "playOnEnable": false }

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SourceJson.h"

namespace engine {

namespace {

bool readAudioSource(SceneObject& object, const SceneBlockInput& input)
{
    // A component the object already has is filled in (a template may add it before its blocks run).
    AudioSource* existing = object.getComponent<AudioSource>();
    AudioSource& source = existing != nullptr ? *existing : object.addComponent<AudioSource>();
    if (const SourceJson* at = input.find("clip")) {
        const std::string path = input.text("clip");
        std::shared_ptr<const AudioClip> clip = AudioClip::Find(object.world(), path);
        if (!clip) {
            input.error(*at, "no sound clip \"" + path + "\"");
            return false;
        }
        source.setClip(std::move(clip));
    }
    source.setVolume(input.number("volume", source.volume()));
    source.setLoop(input.flag("loop", source.loop()));
    source.setPlayOnEnable(input.flag("playOnEnable", source.playOnEnable()));
    return true;
}

const SceneBlockRegistration audioSourceBlock("AudioSource", &readAudioSource);

}  // namespace

}  // namespace engine
