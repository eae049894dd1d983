#include "growth/HeroTranscend.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

HeroTranscend* HeroTranscend::Instance()
{
    engine::Ref<HeroTranscend>& ins = Registered<HeroTranscend>::ref();
    if (!ins && engine::World::current().resources().findTemplate(TemplatePath) != nullptr) {
        ins = engine::Ref<HeroTranscend>(VoUtil::Get_Clone<HeroTranscend>(TemplatePath));
    }
    return ins.get();
}

void HeroTranscend::Set(engine::Action<> _refresh)
{
    Act_Refresh = std::move(_refresh);
    gameObject().setActive(true);
}
