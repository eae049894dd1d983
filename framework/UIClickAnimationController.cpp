/*
 * Restarts a widget's animation on each click and keeps its scale in step with a base scale.
 * OnClick enables the player and leaves the start to a routine at the end of the frame; LateUpdate
 * then corrects the scale every frame.
 */
#include "framework/UIClickAnimationController.h"

#include "engine/core/SceneObject.h"

std::unique_ptr<engine::Component> UIClickAnimationController::cloneComponent() const
{
    auto copy = std::make_unique<UIClickAnimationController>();
    copy->fScale = fScale;
    copy->setEnabled(enabled());
    return copy;
}

void UIClickAnimationController::OnClick()
{
    if (!m_aniClick) {
        m_aniClick = getComponent<engine::ClipPlayer>();
    }
    engine::ClipPlayer* ani = m_aniClick.get();
    if (ani == nullptr) {
        return;
    }
    ani->setEnabled(true);
    if (gameObject().activeSelf()) {
        startRoutine(playAtEndOfFrame());
    }
}

engine::Routine UIClickAnimationController::playAtEndOfFrame()
{
    co_await engine::WaitEndOfFrame{};
    if (engine::ClipPlayer* ani = m_aniClick.get()) {
        ani->play();
    }
}

void UIClickAnimationController::LateUpdate()
{
    if (fScale == -1.0f) {
        return;
    }
    const engine::ClipPlayer* ani = m_aniClick.get();
    if (ani != nullptr && ani->isPlaying() && ani->enabled()) {
        // A clip scale of 1.1 with fScale 0.8 shows as 0.88. This relies on the clip writing the
        // scale anew each frame; otherwise the factor would pile up.
        transform().setLocalScale(transform().localScale() * fScale);
    } else {
        transform().setLocalScale({fScale, fScale, fScale});
    }
}

void UIClickAnimationController::OnDisable()
{
    engine::ClipPlayer* ani = m_aniClick.get();
    if (ani != nullptr && ani->gameObject().activeSelf()) {
        ani->setEnabled(false);
    }
}
