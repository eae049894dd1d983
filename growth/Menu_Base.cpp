#include "growth/Menu_Base.h"

#include "data/MyValue.h"
#include "engine/core/Device.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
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

// A page built without its click-to-centre component gets one: without it a tab press left the pager
// on whichever page it showed.
void Menu_Base::CenterNow()
{
    if (!m_UICenterOnClick) {
        UICenterOnClick* own = gameObject().getComponent<UICenterOnClick>();
        m_UICenterOnClick = engine::Ref<UICenterOnClick>(own != nullptr ? own : &gameObject().addComponent<UICenterOnClick>());
    }
    m_UICenterOnClick->OnClick();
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
    const engine::Device& device = world().device();
    return root->activeHeight() / static_cast<float>(device.screenHeight()) * static_cast<float>(device.screenWidth());
}

void Menu_Base::PlaceAtTab(int tab)
{
    transform().setLocalPosition({static_cast<float>(tab - TabWeapon) * Get_ActiveWidth(), 0.0f, 0.0f});
}
