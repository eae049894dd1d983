#include "growth/HeroTranscend.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Registered.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/VoUtil.h"

namespace {

// For now a hidden root holding the popup; its panels come with the popup itself.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(80);
    root.addComponent<HeroTranscend>();
    root.setActive(false);
}

const engine::TemplateRegistration registration(HeroTranscend::TemplatePath, &build);

}  // namespace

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
