/*
 * Plays an audio source when its object is enabled and can repeat it through a timer bound to a
 * method name. The block reader fills the fields, OnEnable turns them into plays and timers, and
 * both OnDisable and the end time stop the repetition through StopRepeat. Plays go through
 * RepeatSound, which checks EffectSoundsOn each time, so a changed setting counts from the next
 * play.
 */
#include "combat/monsters/EGA_EffectSound.h"

#include "combat/actions/EffectSoundRule.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"

namespace {

bool readEffectSound(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    EGA_EffectSound* sound = object.getComponent<EGA_EffectSound>();
    if (sound == nullptr) {
        sound = &object.addComponent<EGA_EffectSound>();
    }
    // The current value is the fallback for each key, so a partial block changes just what it
    // names.
    sound->Repeating = input.flag("Repeating", sound->Repeating);
    sound->RepeatTime = input.number("RepeatTime", sound->RepeatTime);
    sound->StartTime = input.number("StartTime", sound->StartTime);
    sound->RandomVolume = input.flag("RandomVolume", sound->RandomVolume);
    sound->minVolume = input.number("minVolume", sound->minVolume);
    sound->maxVolume = input.number("maxVolume", sound->maxVolume);
    sound->fEndTime = input.number("fEndTime", sound->fEndTime);
    return true;
}

const engine::SceneBlockRegistration soundBlock("EGA_EffectSound", &readEffectSound);

constexpr const char* RepeatName = "RepeatSound";

}  // namespace

EGA_EffectSound::EGA_EffectSound()
{
    addMethod(RepeatName, &EGA_EffectSound::RepeatSound);
}

EGA_EffectSound::EGA_EffectSound(const EGA_EffectSound& other) : engine::Component(other)
{
    Repeating = other.Repeating;
    RepeatTime = other.RepeatTime;
    StartTime = other.StartTime;
    RandomVolume = other.RandomVolume;
    minVolume = other.minVolume;
    maxVolume = other.maxVolume;
    // soundComponent is left out because OnEnable looks it up on the copy's own object.
    fEndTime = other.fEndTime;
    addMethod(RepeatName, &EGA_EffectSound::RepeatSound);
}

void EGA_EffectSound::OnEnable()
{
    soundComponent = gameObject().getComponent<engine::AudioSource>();
    if (RandomVolume) {
        if (engine::AudioSource* source = soundComponent.get()) {
            source->setVolume(VoUtil::RandomRange(minVolume, maxVolume));
        }
        // With Repeating also set, this play comes on top of the timed ones.
        RepeatSound();
    }
    if (Repeating) {
        invokeRepeating(RepeatName, StartTime, RepeatTime);
    }
    // Any value but -1 sets a stop: with StartTime 0, RepeatTime 2 and fEndTime 5, plays fall at
    // 0, 2 and 4 s.
    if (fEndTime != -1.0f) {
        Single::Coroutine()->WaitTime(engine::Action<>(this, &EGA_EffectSound::StopRepeat), fEndTime);
    }
}

void EGA_EffectSound::OnDisable()
{
    StopRepeat();
}

void EGA_EffectSound::StopRepeat()
{
    cancelInvoke(RepeatName);
}

void EGA_EffectSound::RepeatSound()
{
    engine::AudioSource* source = soundComponent.get();
    if (source != nullptr && EffectSoundsOn()) {
        source->play();
    }
}
