/*
 * Builds the sound player's template, runs its two looping music tracks and plays one-shot
 * effects. The start-up hook clones the template; Awake registers the player, installs the mute
 * rule and creates both tracks, which differ in volume rather than in being started or stopped.
 * The music calls start a repeating tick, PlayBGM or PlayBase, that shifts the two volumes and
 * cancels itself at the target. Effects end in playOnce, whose inGame flag the mute rule weighs
 * together with bMenu.
 */
#include "framework/SoundManager.h"

#include <array>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "framework/OptionManagerBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace {

constexpr std::size_t kWin = 10;
constexpr std::size_t kDie = 11;
constexpr std::size_t kLabelEffect = 12;

// The effect list of the template, in order; entries 10, 11 and 12 are fixed by their operations.
constexpr std::array<const char*, 13> kEffectClips = {
    "Sound/Effect/GetCoin",      "Sound/Effect/GetItem",     "Sound/Effect/GetScroll",
    "Sound/Effect/ArmorHit",     "Sound/Effect/Magic Heal 05", "Sound/Effect/Metal Weapon Hit Metal 1_1",
    "Sound/Effect/Sword Swing 1_1", "Sound/Effect/Sword Whoosh", "Sound/Effect/LanceShot",
    "Sound/Effect/Footstep",     "Sound/Effect/Victory",     "Sound/Effect/MonsterDie",
    "Sound/Effect/LabelEffect",
};

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    auto& player = root.addComponent<SoundManager>();
    for (const char* path : kEffectClips) {
        // Pushed in list order, because the fixed entry numbers above index straight into this
        // vector.
        player.arr_AudioClip.push_back(engine::AudioClip::Find(world, path));
    }
    player.BGM_Base = engine::AudioClip::Find(world, "Sound/BGM/BGM_Base");
    player.BGM_Boss = engine::AudioClip::Find(world, "Sound/BGM/BGM_Boss");
    player.BGM_PvP = engine::AudioClip::Find(world, "Sound/BGM/BGM_PvP");
}

const engine::TemplateRegistration registration(SoundManager::TemplatePath, &build);

}  // namespace

SoundManager::SoundManager()
{
    // The fades start and cancel these ticks by name, so the strings must agree with the ones used
    // there.
    addMethod("PlayBGM", &SoundManager::PlayBGM);
    addMethod("PlayBase", &SoundManager::PlayBase);
}

SoundManager* SoundManager::Instance()
{
    return Registered<SoundManager>::get();
}

void SoundManager::InstallStartupHook(engine::World& world)
{
    world.addStartupHook([&world] {
        if (engine::SceneObject* copy = VoUtil::Get_Clone(TemplatePath)) {
            world.dontDestroyOnLoad(*copy);
        }
    });
}

void SoundManager::InstallOneShotRules(engine::World& world)
{
    // The rule looks up the options and the player each time it runs instead of capturing them, so
    // it follows later changes. Without an option manager, sound counts as on.
    world.system<engine::ui::UiSystem>().sound().setMuteRule([](bool inGame) {
        const OptionManagerBase* options = OptionManagerBase::Current();
        if (options != nullptr && !options->m_Sound) {
            return true;
        }
        const SoundManager* player = Instance();
        return inGame && player != nullptr && player->bMenu;
    });
}

void SoundManager::Awake()
{
    Registered<SoundManager>::set(this);
    InstallOneShotRules(world());
    aBGM_Base = engine::Ref<engine::AudioSource>(&makeTrack("BGM_Base", BGM_Base, BaseVolume));
    // The boss track starts at volume 0, which PlayBGM takes as the sign that its fade has not
    // begun.
    aBGM_Boss = engine::Ref<engine::AudioSource>(&makeTrack("BGM_Boss", BGM_Boss, 0.0f));
}

engine::AudioSource& SoundManager::makeTrack(const char* name, const std::shared_ptr<const engine::AudioClip>& clip,
                                             float volume)
{
    // The track's object is a child of the player's own object, so it belongs to the copy kept
    // across scene loads.
    engine::SceneObject& object = world().createObject(name, &gameObject());
    auto& track = object.addComponent<engine::AudioSource>();
    track.setClip(clip);
    track.setLoop(true);
    track.setVolume(volume);
    track.play();
    return track;
}

void SoundManager::BossBGM()
{
    // The boss track climbs from 0 by 0.01 a tick and reaches 0.45 after about 45 ticks, roughly
    // half a second. By then the normal track has only dropped from 0.45 to about 0.225, and the
    // last tick cuts it to 0.
    invokeRepeating("PlayBGM", 0.0f, FadeTickSeconds);
}

void SoundManager::BaseBGM()
{
    if (aBGM_Base) {
        // The clip is set again because PvPBGM may have left the duel music on this track.
        aBGM_Base->setClip(BGM_Base);
        aBGM_Base->setLoop(true);
        aBGM_Base->setVolume(BaseVolume);
        aBGM_Base->play();
    }
    // The volume already stands at the target, so the first tick passes it (0.45 + 0.01), silences
    // the boss track and cancels the repeat.
    invokeRepeating("PlayBase", 0.0f, FadeTickSeconds);
}

void SoundManager::PvPBGM()
{
    if (aBGM_Base) {
        aBGM_Base->setClip(BGM_PvP);
        aBGM_Base->setLoop(true);
        aBGM_Base->setVolume(PvPVolume);
        aBGM_Base->play();
    }
    // PlayBase serves here too: 0.8 is already above BaseVolume, so one tick silences the boss
    // track.
    invokeRepeating("PlayBase", 0.0f, FadeTickSeconds);
}

void SoundManager::SetBGMVolum(float fVolum)
{
    // 0.5 is exact in binary, so a caller passing 0.5f compares equal and clears the flag.
    bMenu = fVolum != 0.5f;
    if (!aBGM_Base || !aBGM_Boss) {
        return;
    }
    // The normal track counts as audible unless its volume is exactly 0, which is why the boss
    // fade ends by setting 0.0f outright. In mid-fade the normal track is the one changed.
    engine::AudioSource& audible = aBGM_Base->volume() != 0.0f ? *aBGM_Base : *aBGM_Boss;
    audible.setVolume(fVolum);
}

void SoundManager::PlayBGM()
{
    if (!aBGM_Base || !aBGM_Boss) {
        return;
    }
    // Restarts the track while it is still silent; the step below lifts the volume off 0, so later
    // ticks do not restart it.
    if (aBGM_Boss->volume() == 0.0f) {
        aBGM_Boss->stop();
        aBGM_Boss->play();
    }
    aBGM_Boss->setVolume(aBGM_Boss->volume() + 0.01f);
    aBGM_Base->setVolume(aBGM_Base->volume() - 0.005f);
    if (aBGM_Boss->volume() >= BaseVolume) {
        aBGM_Base->setVolume(0.0f);
        cancelInvoke("PlayBGM");
    }
}

void SoundManager::PlayBase()
{
    if (!aBGM_Base || !aBGM_Boss) {
        return;
    }
    if (aBGM_Base->volume() == 0.0f) {
        aBGM_Base->stop();
        aBGM_Base->play();
    }
    aBGM_Base->setVolume(aBGM_Base->volume() + 0.01f);
    aBGM_Boss->setVolume(aBGM_Boss->volume() - 0.005f);
    if (aBGM_Base->volume() >= BaseVolume) {
        aBGM_Boss->setVolume(0.0f);
        cancelInvoke("PlayBase");
    }
}

void SoundManager::PlayWin()
{
    playEntry(kWin, false);
}

void SoundManager::PlayDie()
{
    playEntry(kDie, true);
}

void SoundManager::LabelEffectSound()
{
    playEntry(kLabelEffect, false);
}

void SoundManager::PlaySound(std::string_view _soundName)
{
    for (const auto& clip : arr_AudioClip) {
        // Null entries are skipped and list order decides between matches: "Sword" finds "Sword
        // Swing 1_1" before "Sword Whoosh".
        if (clip && clip->name.find(_soundName) != std::string::npos) {
            playOnce(clip, true);
            return;
        }
    }
}

void SoundManager::InGameUISoundPlay(const std::shared_ptr<const engine::AudioClip>& clip)
{
    playOnce(clip, true);
}

void SoundManager::playEntry(std::size_t index, bool inGame)
{
    // The vector is public and can hold fewer clips than the fixed entries expect; that logs an
    // error instead of reading past the end.
    if (index >= arr_AudioClip.size()) {
        VoUtil::LogError("SoundManager: no effect clip at entry {0}", static_cast<int>(index));
        return;
    }
    playOnce(arr_AudioClip[index], inGame);
}

void SoundManager::playOnce(const std::shared_ptr<const engine::AudioClip>& clip, bool inGame)
{
    // Being static, this has no component to ask, so it plays in the current world.
    engine::World::current().system<engine::ui::UiSystem>().sound().play(clip, 1.0f, 1.0f, inGame);
}
