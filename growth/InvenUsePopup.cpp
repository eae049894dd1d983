#include "growth/InvenUsePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Registered.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/VoUtil.h"
#include "growth/InvenCard.h"

namespace {

// For now a hidden root holding the popup; its panels come with the popup itself.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(80);
    root.addComponent<InvenUsePopup>();
    root.setActive(false);
}

const engine::TemplateRegistration registration(InvenUsePopup::TemplatePath, &build);

}  // namespace

InvenUsePopup* InvenUsePopup::Instance()
{
    engine::Ref<InvenUsePopup>& ins = Registered<InvenUsePopup>::ref();
    if (!ins && engine::World::current().resources().findTemplate(TemplatePath) != nullptr) {
        ins = engine::Ref<InvenUsePopup>(VoUtil::Get_Clone<InvenUsePopup>(TemplatePath));
    }
    return ins.get();
}

void InvenUsePopup::OpenInvenUsePopup(SC_InventoryData* _data, const ItemData* _cardData, InvenCard* _card)
{
    SData = _data;
    cardData = _cardData;
    m_Card = engine::Ref<InvenCard>(_card);
    gameObject().setActive(true);
}
