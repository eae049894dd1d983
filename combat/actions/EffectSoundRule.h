#pragma once
// Whether in-game effect sounds may (re)start now: not while a menu lowers the music, not with the
// sound option off.

#include "framework/OptionManagerBase.h"
#include "framework/SoundManager.h"

inline bool EffectSoundsOn()
{
    const SoundManager* player = SoundManager::Instance();
    const OptionManagerBase* options = OptionManagerBase::Current();
    return (player == nullptr || !player->bMenu) && (options == nullptr || options->m_Sound);
}
