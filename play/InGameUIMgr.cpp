#include "play/InGameUIMgr.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "play/MainToIngame.h"

namespace {

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    auto& hud = root.addComponent<InGameUIMgr>();
    const auto hidden = [&](const char* name) {
        engine::SceneObject& object = world.createObject(name, &root);
        object.setActive(false);
        return engine::Ref<engine::SceneObject>(&object);
    };
    hud.goAutoSkill = hidden("goAutoSkill");
    hud.go_BossEye = hidden("go_BossEye");
    hud.go_NextWave = hidden("go_NextWave");
    hud.go_BossInfo = hidden("go_BossInfo");
}

const engine::TemplateRegistration registration(MainToIngame::HudPath, &build);

void Hide(const engine::Ref<engine::SceneObject>& object)
{
    if (engine::SceneObject* o = object.get()) {
        o->setActive(false);
    }
}

}  // namespace

InGameUIMgr* InGameUIMgr::Instance()
{
    return dynamic_cast<InGameUIMgr*>(InGameUIMgrBase::Current());
}

void InGameUIMgr::HideStageBanners()
{
    Hide(go_BossEye);
    Hide(go_NextWave);
    Hide(go_BossInfo);
}

void InGameUIMgr::SelectPc(int iPC)
{
    if (MainToIngame* driver = MainToIngame::Instance()) {
        driver->SelectPc(iPC);
    }
}

void InGameUIMgr::Assemble()
{
    if (MainToIngame* driver = MainToIngame::Instance()) {
        driver->Assemble();
    }
}
