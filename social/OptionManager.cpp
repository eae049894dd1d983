#include "social/OptionManager.h"

#include <string>

#include "data/MyValue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"

OptionManager* OptionManager::Instance()
{
    return dynamic_cast<OptionManager*>(OptionManagerBase::Current());
}

void OptionManager::InstallStartupHook(engine::World& world)
{
    world.addStartupHook([&world] { world.createObject("OptionManager").addComponent<OptionManager>(); });
}

void OptionManager::Awake()
{
    OptionManagerBase::Awake();
    world().dontDestroyOnLoad(gameObject());
    // The one-shot play reads m_Sound on every call.
    SoundManager::InstallOneShotRules(world());
    Set();
}

void OptionManager::Set()
{
    engine::Preferences& prefs = world().prefs();
    m_Sound = prefs.getInt(std::string(MyValue::OptionKey_Sound), 1) == 1;
    Set_Sound();
    m_MoneyEffect = prefs.getInt(std::string(MyValue::OptionKey_MoneyEffect), 1) == 1;
    m_Resolution = prefs.getFloat(std::string(MyValue::OptionKey_Resolution), 1.0f);
    m_Framelimit = prefs.getInt(std::string(MyValue::OptionKey_Framelimit), 60);

    const int width = VoUtil::Width();
    const int height = VoUtil::Height();
    // Before the start-up size is stored a 0 x 0 screen would show nothing: the resolution stays.
    if (width > 0 && height > 0) {
        world().device().setResolution(static_cast<int>(m_Resolution * static_cast<float>(width)),
                                       static_cast<int>(m_Resolution * static_cast<float>(height)), true);
    }
    world().device().setTargetFrameRate(m_Framelimit);
}

void OptionManager::Set_Sound()
{
    world().system<engine::AudioSystem>().setListenerVolume(m_Sound ? 1.0f : 0.0f);
}
