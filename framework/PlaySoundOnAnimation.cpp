/*
 * Registers Play_Sound by name for animation events and hands the clip to the UI system's sound
 * player.
 */
#include "framework/PlaySoundOnAnimation.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

PlaySoundOnAnimation::PlaySoundOnAnimation()
{
    addMethod("Play_Sound", &PlaySoundOnAnimation::Play_Sound);
}

void PlaySoundOnAnimation::Play_Sound()
{
    world().system<engine::ui::UiSystem>().sound().play(m_AC, 1.0f, 1.0f, false);
}
