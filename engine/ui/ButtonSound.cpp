/*
 * Click and press events reach play() only when they match the trigger; play() then needs the
 * component and any Button beside it to be enabled.
 */
#include "engine/ui/ButtonSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void ButtonSound::setClipPath(std::string_view path)
{
    clip_ = AudioClip::Find(world(), path);
}

int ButtonSound::play()
{
    if (!enabled()) {
        return 0;
    }
    // An object without a Button still plays.
    if (const Button* button = getComponent<Button>(); button != nullptr && !button->isEnabled()) {
        return 0;
    }
    return world().system<UiSystem>().sound().play(clip_, volume, pitch, bInGame);
}

void ButtonSound::OnClick()
{
    if (trigger == SoundTrigger::OnClick) {
        play();
    }
}

void ButtonSound::OnPress(bool pressed)
{
    // Press and release share this callback, with `pressed` false on release.
    if ((pressed && trigger == SoundTrigger::OnPress) || (!pressed && trigger == SoundTrigger::OnRelease)) {
        play();
    }
}

}  // namespace engine::ui
