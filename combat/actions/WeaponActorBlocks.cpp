// Scene blocks of the parts a projectile template and a monster's guide lasers carry: the trail that follows
// the shot, the sound source its sound child plays and the line a guide laser draws.
//
// "TrailRenderer": { "time": 5, "minVertexDistance": 0.1, "startWidth": 1, "endWidth": 0, "emitting": true }
// "AudioSource": { "clip": resource path, "volume": 1, "loop": false, "playOnEnable": false }
// "LineRenderer": { "startWidth": 1, "endWidth": 1, "useWorldSpace": true }

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SourceJson.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/TrailRenderer.h"

namespace {

template <class T>
T& Own(engine::SceneObject& object)
{
    T* component = object.getComponent<T>();
    return component != nullptr ? *component : object.addComponent<T>();
}

bool readTrail(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    auto& trail = Own<engine::TrailRenderer>(object);
    trail.setTime(input.number("time", trail.time()));
    trail.setMinVertexDistance(input.number("minVertexDistance", trail.minVertexDistance()));
    trail.setStartWidth(input.number("startWidth", trail.startWidth()));
    trail.setEndWidth(input.number("endWidth", trail.endWidth()));
    trail.setEmitting(input.flag("emitting", trail.emitting()));
    return true;
}

bool readAudioSource(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    auto& source = Own<engine::AudioSource>(object);
    if (const engine::SourceJson* at = input.find("clip")) {
        const std::string path = input.text("clip");
        std::shared_ptr<const engine::AudioClip> clip = engine::AudioClip::Find(object.world(), path);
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

bool readLine(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    auto& line = Own<engine::LineRenderer>(object);
    line.setStartWidth(input.number("startWidth", line.startWidth()));
    line.setEndWidth(input.number("endWidth", line.endWidth()));
    line.setUseWorldSpace(input.flag("useWorldSpace", line.useWorldSpace()));
    return true;
}

const engine::SceneBlockRegistration trailBlock("TrailRenderer", &readTrail);
const engine::SceneBlockRegistration audioSourceBlock("AudioSource", &readAudioSource);
const engine::SceneBlockRegistration lineBlock("LineRenderer", &readLine);

}  // namespace
