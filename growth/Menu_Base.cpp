#include "growth/Menu_Base.h"

#include "data/MyValue.h"
#include "engine/core/Device.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CenterOnChild.h"
#include "framework/InGameUIMgrBase.h"

void Menu_Base::OnDrag_Center()
{
    if (MyValue::OnDragCenterDelay()) {
        MyValue::OnDragCenterDelay() = false;
        startRoutine(CenterLater());
        return;
    }
    CenterNow();
}

engine::Routine Menu_Base::CenterLater()
{
    co_await engine::WaitRealSeconds{FirstCenterDelaySeconds};
    CenterNow();
}

// A page built without a click-to-centre component (the built pages have none) centres the pager on
// itself all the same; before, a tab press never reached the pager. (The component is not added: as a
// touch receiver over the whole page it would take the touches meant for the page's lists.)
void Menu_Base::CenterNow()
{
    if (m_UICenterOnClick) {
        m_UICenterOnClick->OnClick();
        return;
    }
    if (engine::ui::CenterOnChild* center = gameObject().getComponentInParent<engine::ui::CenterOnChild>()) {
        center->bCenterOn = true;
        if (center->enabled()) {
            center->CenterOn(transform());
        }
    }
}

void Menu_Base::Grid_and_Scroll_Reset(engine::ui::Grid* _grid, engine::ui::ScrollView* _scrollview)
{
    if (!ScrollReset) {
        return;
    }
    ScrollReset = false;
    if (_grid != nullptr) {
        _grid->Reposition();
    }
    if (_scrollview != nullptr) {
        _scrollview->ResetPosition();
    }
}

float Menu_Base::Get_ActiveWidth()
{
    if (!IngameUIRoot) {
        if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
            IngameUIRoot = engine::Ref<engine::ui::UiRoot>(hud->gameObject().getComponentInParent<engine::ui::UiRoot>());
        }
    }
    const engine::ui::UiRoot* root = IngameUIRoot ? IngameUIRoot.get()
                                                  : gameObject().getComponentInParent<engine::ui::UiRoot>();
    if (root == nullptr) {
        return 0.0f;
    }
    return root->activeWidth();
}

void Menu_Base::PlaceAtTab(int tab)
{
    transform().setLocalPosition({static_cast<float>(tab - TabWeapon) * Get_ActiveWidth(), 0.0f, 0.0f});
}
