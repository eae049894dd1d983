/*
 * Start gives a card's drag handler the two scroll views a drag may move: the list found by
 * climbing from the card's parent, and the pager taken from the in-game menu.
 */
#include "growth/Card_Base.h"

#include "account/InGameMenuBase.h"
#include "engine/core/SceneObject.h"

void Card_Base::Start()
{
    // A handler assigned before Start is kept; the card's own object is searched only without one.
    if (!m_UIDragScrollView_Ex) {
        m_UIDragScrollView_Ex = engine::Ref<UIDragScrollView_Ex>(getComponent<UIDragScrollView_Ex>());
    }
    UIDragScrollView_Ex* drag = m_UIDragScrollView_Ex.get();
    if (drag == nullptr) {
        return;
    }
    const engine::Transform* parent = transform().parent();
    drag->scrollView_H = engine::Ref<engine::ui::ScrollView>(
        parent != nullptr ? parent->gameObject().getComponentInParent<engine::ui::ScrollView>() : nullptr);
    if (InGameMenuBase* menu = InGameMenuBase::Current()) {
        drag->scrollView_W = menu->m_ScrollView;
        drag->centerOn = menu->m_CenterOnChild;
    }
    // The lists are given, not searched for: a release must not swap the pager for the nearest list.
    drag->mAutoFind = false;
    drag->mScroll = drag->scrollView_H;
    drag->setEnabled(drag->scrollView_H && drag->scrollView_W && drag->centerOn);
}
