#pragma once
// Plays an effect object's sound when it is shown, optionally repeating it for a while.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Scene block "EGA_EffectSound": { "Repeating": true, "RepeatTime": 2, "StartTime": 0,
/// "RandomVolume": false, "minVolume": 0.4, "maxVolume": 1, "fEndTime": -1 }.
class EGA_EffectSound : public engine::Component {
public:
    bool Repeating = true;
    /// Seconds between repeated plays.
    float RepeatTime = 2.0f;
    /// Delay of the first repeated play.
    float StartTime = 0.0f;
    /// Play once at a random volume when shown.
    bool RandomVolume = false;
    float minVolume = 0.4f;
    float maxVolume = 1.0f;
    /// Seconds after which the repetition stops; -1: never.
    float fEndTime = -1.0f;
    engine::Ref<engine::AudioSource> soundComponent;

    EGA_EffectSound();
    EGA_EffectSound(const EGA_EffectSound& other);

    void OnEnable() override;
    void OnDisable() override;
    /// Plays the source once unless a menu is open or the sound option is off.
    void RepeatSound();
    /// Stops the repetition.
    void StopRepeat();
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<EGA_EffectSound>(*this); }
};
