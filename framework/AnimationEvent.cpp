/*
 * Two methods registered by name serve as animation event targets: one runs a stored action, the
 * other switches off the component's own object.
 */
#include "framework/AnimationEvent.h"

#include <utility>

#include "engine/core/SceneObject.h"

AnimationEvent::AnimationEvent()
{
    addMethod("AnimEnd_Event", &AnimationEvent::AnimEnd_Event);
    addMethod("GameObject_InActive", &AnimationEvent::GameObject_InActive);
}

void AnimationEvent::Set_AniEnd(engine::Action<> act)
{
    Act_AnimEnd = std::move(act);
}

void AnimationEvent::AnimEnd_Event()
{
    if (Act_AnimEnd) {
        Act_AnimEnd();
    }
}

void AnimationEvent::GameObject_InActive()
{
    gameObject().setActive(false);
}
