// The trail and line blocks of scene and model files:
//   "TrailRenderer": { "time": 5, "minVertexDistance": 0.1, "startWidth": 1, "endWidth": 0, "emitting": true }
//   "LineRenderer": { "startWidth": 1, "endWidth": 1, "useWorldSpace": true }

#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/TrailRenderer.h"

namespace engine {

namespace {

// The block fills in the component the object already has (a template may add it before its blocks run).
template <class T>
T& Own(SceneObject& object)
{
    T* component = object.getComponent<T>();
    return component != nullptr ? *component : object.addComponent<T>();
}

bool readTrail(SceneObject& object, const SceneBlockInput& input)
{
    auto& trail = Own<TrailRenderer>(object);
    trail.setTime(input.number("time", trail.time()));
    trail.setMinVertexDistance(input.number("minVertexDistance", trail.minVertexDistance()));
    trail.setStartWidth(input.number("startWidth", trail.startWidth()));
    trail.setEndWidth(input.number("endWidth", trail.endWidth()));
    trail.setEmitting(input.flag("emitting", trail.emitting()));
    return true;
}

bool readLine(SceneObject& object, const SceneBlockInput& input)
{
    auto& line = Own<LineRenderer>(object);
    line.setStartWidth(input.number("startWidth", line.startWidth()));
    line.setEndWidth(input.number("endWidth", line.endWidth()));
    line.setUseWorldSpace(input.flag("useWorldSpace", line.useWorldSpace()));
    return true;
}

const SceneBlockRegistration trailBlock("TrailRenderer", &readTrail);
const SceneBlockRegistration lineBlock("LineRenderer", &readLine);

}  // namespace

}  // namespace engine
