#include "social/ProfileUI.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "framework/BackKeyManager.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"

namespace {

WorldStatic<engine::Ref<ProfileUI>>& instance()
{
    static WorldStatic<engine::Ref<ProfileUI>> ins;
    return ins;
}

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Panel>().setDepth(50);
    root.addComponent<ProfileUI>();
    root.setActive(false);
}

const engine::TemplateRegistration registration(ProfileUI::TemplatePath, &build);

}  // namespace

ProfileUI* ProfileUI::Instance()
{
    engine::Ref<ProfileUI>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<ProfileUI>(VoUtil::Get_Clone<ProfileUI>(TemplatePath));
    }
    return ins.get();
}

void ProfileUI::Awake()
{
    instance().get() = engine::Ref<ProfileUI>(this);
}

void ProfileUI::Set(const std::string& playerId, const SC_UserInfo_ServerRead& document)
{
    PlayerID = playerId;
    m_UserInfo = std::make_shared<SC_UserInfo_ServerRead>(document);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.25f);
    }
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &ProfileUI::OnClick_Close));
}

void ProfileUI::OnClick_Close()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &ProfileUI::OnClick_Close));
}
