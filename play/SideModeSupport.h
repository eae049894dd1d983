#pragma once
// Small pieces the side modes share: the live account, guarded widget writes and delayed calls on a
// component that may be gone when they fall due.

#include <string>
#include <utility>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"

namespace sidemode {

inline void SetText(const engine::Ref<engine::ui::Label>& label, std::string text)
{
    if (engine::ui::Label* l = label.get()) {
        l->setText(std::move(text));
    }
}

inline void SetWidth(const engine::Ref<engine::ui::Sprite>& sprite, int width)
{
    if (engine::ui::Sprite* s = sprite.get()) {
        s->setWidth(static_cast<float>(width));
    }
}

inline void Show(const engine::Ref<engine::SceneObject>& object, bool bShow)
{
    if (engine::SceneObject* o = object.get()) {
        o->setActive(bShow);
    }
}

/// Runs `step(self)` `seconds` of wall clock later (a mode-bound timer), unless `self` is gone.
template <class T, class F>
void After(T& self, float seconds, F step)
{
    const engine::Ref<T> ref(&self);
    Single::Coroutine()->WaitTime(engine::Action<>([ref, step = std::move(step)] {
                                      if (T* s = ref.get()) {
                                          step(*s);
                                      }
                                  }),
                                  seconds);
}

}  // namespace sidemode
