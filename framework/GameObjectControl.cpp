/*
 * Runs a label from start to hiding. Active_GameObject rewinds the tweens and activates the
 * object; LateUpdate then lifts it as alpha falls and hides it through InActive_GameObject once
 * the fade stops. With UseBackKey set, OnEnable adds the back-key entry that InActive_GameObject
 * removes.
 */
#include "framework/GameObjectControl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TweenScale.h"
#include "framework/BackKeyManager.h"

GameObjectControl::GameObjectControl()
{
    addMethod("InActive_GameObject", &GameObjectControl::InActive_GameObject);
    addMethod("Destroy_GameObject", &GameObjectControl::Destroy_GameObject);
}

void GameObjectControl::Active_GameObject(float /*fTime*/, bool bCritical)
{
    vRandomPos = engine::Vector3(0.0f, 150.0f, 0.0f);
    if (auto* scale = getComponent<engine::ui::TweenScale>()) {
        scale->setEnabled(true);
        const float s = bCritical ? CriticalStartScale : NormalStartScale;
        scale->from = engine::Vector3(s, s, s);
        scale->to = engine::Vector3::one();
        scale->ResetToBeginning();
    }
    tweenAlpha = engine::Ref<engine::ui::TweenAlpha>(getComponent<engine::ui::TweenAlpha>());
    if (tweenAlpha) {
        // A finished fade is disabled; left so on a reused label, it would make LateUpdate hide
        // the label at once.
        tweenAlpha->setEnabled(true);
        tweenAlpha->ResetToBeginning();
    }
    gameObject().setActive(true);
}

void GameObjectControl::InActive_GameObject()
{
    gameObject().setActive(false);
    if (UseBackKey) {
        // By identity: a window opened above the label keeps its own entry.
        BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &GameObjectControl::InActive_GameObject));
    }
}

void GameObjectControl::Destroy_GameObject()
{
    InActive_GameObject();
}

void GameObjectControl::OnEnable()
{
    if (UseBackKey) {
        BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &GameObjectControl::InActive_GameObject));
    }
}

void GameObjectControl::LateUpdate()
{
    if (!tweenAlpha) {
        return;
    }
    // A fade that ran to its end has disabled itself: the label's life is over.
    if (!tweenAlpha->enabled()) {
        InActive_GameObject();
        return;
    }
    // Adds to the current position, so the rise would pile up if the follower did not reset it
    // each frame. At alpha 0.25 the lift is 150 * 0.75 = 112.5 units.
    transform().setLocalPosition(transform().localPosition() + vRandomPos * (1.0f - tweenAlpha->value()));
}
