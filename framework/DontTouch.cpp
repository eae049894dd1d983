/*
 * Provides an invisible widget that catches touches while its object is active. The builder is
 * registered as a template during static initialisation; Instance clones it on first use and hides
 * it until Set(true).
 */
#include "framework/DontTouch.h"

#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace {

// Above the screens and below the fade and the message popup, so that a failure popup stays tappable.
constexpr int kPanelDepth = 80;

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Panel>().setDepth(kPanelDepth);
    auto& catcher = root.addComponent<engine::ui::Widget>();
    // Zero offsets on all four sides stretch the catcher over the whole root.
    catcher.setAnchors(engine::ui::AnchorTarget::Root, 0.0f, 0.0f, 0.0f, 0.0f);
    catcher.setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    catcher.setTouchable(true);
    root.addComponent<DontTouch>();
}

const engine::TemplateRegistration registration(DontTouch::TemplatePath, &build);

}  // namespace

DontTouch* DontTouch::Instance()
{
    engine::Ref<DontTouch>& ins = Registered<DontTouch>::ref();
    if (!ins) {
        ins = engine::Ref<DontTouch>(VoUtil::Get_Clone<DontTouch>(TemplatePath));
        // The clone can be missing; Instance then returns null, which callers have to test.
        if (ins) {
            ins->gameObject().setActive(false);
        }
    }
    return ins.get();
}

void DontTouch::Set(bool _active)
{
    gameObject().setActive(_active);
}

bool DontTouch::IsActive() const
{
    // Takes the parents into account, so the blocker under an inactive parent does not count as
    // shown.
    return gameObject().activeInHierarchy();
}
