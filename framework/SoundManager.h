#pragma once
// The game's music and sound player: a normal and a boss music track cross-faded at boss waves, effect
// clips played once by index or by a part of their name, and the menu flag.
//
// Effect sounds go through the widget toolkit's one-shot play, which this game extends with two mute
// rules (InstallOneShotRules): nothing plays while the sound option is off, and in-game sounds are
// silent while a full-screen menu is open.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

/// The music and sound player; one copy for the whole run.
class SoundManager : public engine::Component {
public:
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "ETC/SoundManager";
    /// Volume of the normal track at start-up and after BaseBGM.
    static constexpr float BaseVolume = 0.45f;
    /// Volume of the normal track after PvPBGM.
    static constexpr float PvPVolume = 0.8f;
    /// Seconds of game time between two fade ticks.
    static constexpr float FadeTickSeconds = 0.01f;

    /// The effect clips: entry 10 victory, 11 death, 12 label effect; any entry can be found by name.
    std::vector<std::shared_ptr<const engine::AudioClip>> arr_AudioClip;
    /// The normal music.
    std::shared_ptr<const engine::AudioClip> BGM_Base;
    /// The boss music.
    std::shared_ptr<const engine::AudioClip> BGM_Boss;
    /// The duel music.
    std::shared_ptr<const engine::AudioClip> BGM_PvP;
    /// The normal track, made when the object wakes.
    engine::Ref<engine::AudioSource> aBGM_Base;
    /// The boss track, made when the object wakes.
    engine::Ref<engine::AudioSource> aBGM_Boss;
    /// A full-screen menu is open: the music is turned down and in-game effect sounds are muted.
    bool bMenu = false;

    SoundManager();

    /// The live player, set when its object wakes; null before that.
    static SoundManager* Instance();
    /// Registers the start-up hook that copies "ETC/SoundManager" to the scene root and keeps the copy
    /// across scene loads.
    static void InstallStartupHook(engine::World& world);
    /// Installs the game's mute rules on the toolkit's one-shot play of `world` (idempotent).
    static void InstallOneShotRules(engine::World& world);

    /// Fades the boss music in and the normal music out (a repeating tick every 0.01 s of game time).
    void BossBGM();
    /// Restarts the normal music at 0.45 and silences the boss track.
    void BaseBGM();
    /// Starts the duel music on the normal track at 0.8 and silences the boss track.
    void PvPBGM();
    /// Sets the menu flag (any value but 0.5 sets it) and the audible track's volume to `fVolum`.
    void SetBGMVolum(float fVolum);

    /// Plays the victory sound (entry 10); sounds while a menu is open.
    void PlayWin();
    /// Plays the death sound (entry 11); silent while a menu is open.
    void PlayDie();
    /// Plays the label-effect sound (entry 12); sounds while a menu is open.
    void LabelEffectSound();
    /// Plays the first clip whose name contains `_soundName` (case-sensitive); nothing when none does.
    void PlaySound(std::string_view _soundName);
    /// Plays a clip of the in-game interface; silent while a menu is open.
    void InGameUISoundPlay(const std::shared_ptr<const engine::AudioClip>& clip);

    /// One step of the boss fade.
    void PlayBGM();
    /// One step of the normal fade.
    void PlayBase();

    void Awake() override;

private:
    void playEntry(std::size_t index, bool inGame);
    static void playOnce(const std::shared_ptr<const engine::AudioClip>& clip, bool inGame);
    engine::AudioSource& makeTrack(const char* name, const std::shared_ptr<const engine::AudioClip>& clip, float volume);
};
