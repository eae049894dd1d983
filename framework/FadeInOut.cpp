/*
 * Builds the cover as a panel with a black sprite, keeps a handle to the one in use, and fades it
 * by lowering the panel's alpha each frame. Set makes it opaque and stops a fade. Start_Fade only
 * raises a flag for Update to act on, and nothing there activates the object, so Set comes first.
 */
#include "framework/FadeInOut.h"

#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace {

// Over the screens and the touch blocker, under the message popup.
constexpr int kPanelDepth = 90;

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Panel>().setDepth(kPanelDepth);
    auto& cover = root.addComponent<engine::ui::Sprite>();
    cover.setSpriteName("Black");
    cover.setType(engine::ui::SpriteType::Sliced);
    cover.setAnchors(engine::ui::AnchorTarget::Root, 0.0f, 0.0f, 0.0f, 0.0f);
    cover.setColor(engine::Color::black());
    cover.setTouchable(true);
    root.addComponent<FadeInOut>();
}

const engine::TemplateRegistration registration(FadeInOut::TemplatePath, &build);

}  // namespace

FadeInOut* FadeInOut::Instance()
{
    engine::Ref<FadeInOut>& ins = Registered<FadeInOut>::ref();
    if (!ins) {
        ins = engine::Ref<FadeInOut>(VoUtil::Get_Clone<FadeInOut>(TemplatePath));
    }
    if (ins) {
        ins->world().dontDestroyOnLoad(ins->gameObject());
    }
    return ins.get();
}

void FadeInOut::Awake()
{
    m_Panel = engine::Ref<engine::ui::Panel>(getComponent<engine::ui::Panel>());
}

void FadeInOut::Set()
{
    gameObject().setActive(true);
    if (m_Panel) {
        m_Panel->setAlpha(1.0f);
    }
    StartAlpha = false;
}

void FadeInOut::Start_Fade()
{
    StartAlpha = true;
}

void FadeInOut::Update()
{
    if (!StartAlpha || !m_Panel) {
        return;
    }
    // The test comes before the subtraction, so the cover is deactivated on the update after its
    // alpha reached zero. Set restores the full alpha for the next use.
    if (m_Panel->alpha() <= 0.0f) {
        gameObject().setActive(false);
    }
    m_Panel->setAlpha(m_Panel->alpha() - world().clock().deltaTime());
}
