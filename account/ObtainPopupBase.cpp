/*
 * Finds or makes the obtained-items popup and passes it the rewards, after doubling them for an
 * advert.
 */
#include "account/ObtainPopupBase.h"

#include "engine/core/World.h"
#include "framework/VoUtil.h"

ObtainPopupBase* ObtainPopupBase::Instance()
{
    if (ObtainPopupBase* popup = Current()) {
        return popup;
    }
    engine::World& world = engine::World::current();
    if (world.resources().findTemplate(TemplatePath) == nullptr) {
        return nullptr;
    }
    return VoUtil::Get_Clone<ObtainPopupBase>(TemplatePath);
}

void ObtainPopupBase::Set(ObtainRewards& _dic, bool bAD, engine::Action<> _Close)
{
    // The caller's own map is changed, so RejoinReward::Grant, which reads it afterwards, adds the
    // doubled amounts to the account.
    if (bAD) {
        for (auto& entry : _dic) {
            entry.second.Amount *= 2.0;
        }
    }
    if (ObtainPopupBase* popup = Instance()) {
        popup->Show(_dic, std::move(_Close));
    }
}
