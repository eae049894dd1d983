/*
 * Builds the overlay's object tree in code, hands out one shared copy of it and drives its two
 * message lines. The registration object files build() under the template path, and Instance()
 * clones that template when the shared reference is empty. The toast and the notice work
 * independently: the toast is visible only while its clip gives it a scale above 0, whereas the
 * notice bar is switched on and off as an object, with a delayed call to NoticeOff ending each
 * notice.
 */
#include "framework/ToastManager.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace {

constexpr int kPanelDepth = 110;
const engine::Vector3 kOverlayPosition{0.0f, 25000.0f, 0.0f};

// The toast pops up, stays about 1.6 s and shrinks away; its object is hidden by scale 0 between toasts.
std::shared_ptr<const engine::AnimationClip> makeToastClip()
{
    engine::AnimationClip clip;
    clip.name = ToastManager::ToastClip;
    clip.length = 2.0f;
    clip.wrapMode = engine::WrapMode::Once;
    // Each key is a time and a scale: full size is reached at 0.15 s, held until 1.75 s and back
    // to 0 at 2.0 s. The last key falls on the clip's length, so a finished clip leaves the toast
    // hidden.
    const engine::AnimationCurve scale({{0.0f, 0.0f}, {0.15f, 1.0f}, {1.75f, 1.0f}, {2.0f, 0.0f}});
    // The first field names the child object that build() creates; the two names have to stay the
    // same for the curves to reach it.
    clip.curves.push_back({"Toast", engine::ClipProperty::ScaleX, scale});
    clip.curves.push_back({"Toast", engine::ClipProperty::ScaleY, scale});
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

engine::ui::Label& addTextLine(engine::World& world, engine::SceneObject& parent, const char* name, float width)
{
    engine::SceneObject& object = world.createObject(name, &parent);
    auto& label = object.addComponent<engine::ui::Label>();
    label.setDimensions(width, 40.0f);
    label.setFontSize(26);
    label.setAlignment(engine::ui::TextAlignment::Center);
    label.setDepth(1);
    return label;
}

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(kPanelDepth);

    engine::SceneObject& toast = world.createObject("Toast", &root);
    toast.transform().setLocalPosition({0.0f, -300.0f, 0.0f});
    // Scale 0 keeps the toast unseen before its first clip. Z stays at 1 because the clip drives
    // only X and Y.
    toast.transform().setLocalScale({0.0f, 0.0f, 1.0f});
    auto& toastFrame = toast.addComponent<engine::ui::Sprite>();
    toastFrame.setSpriteName("Toast_Frame");
    toastFrame.setType(engine::ui::SpriteType::Sliced);
    toastFrame.setDimensions(560.0f, 72.0f);
    engine::ui::Label& toastText = addTextLine(world, toast, "Label_Toast", 520.0f);

    engine::SceneObject& notice = world.createObject("Notice", &root);
    notice.transform().setLocalPosition({0.0f, 560.0f, 0.0f});
    auto& bar = notice.addComponent<engine::ui::Sprite>();
    bar.setSpriteName("Notice_Bar");
    bar.setType(engine::ui::SpriteType::Sliced);
    bar.setDimensions(720.0f, 56.0f);
    // The label has to be a direct child of the bar, because noticeBar() finds the bar as the
    // label's parent.
    engine::ui::Label& noticeText = addTextLine(world, notice, "Label_Notice", 680.0f);

    auto& player = root.addComponent<engine::ClipPlayer>();
    player.addClip(makeToastClip());

    auto& manager = root.addComponent<ToastManager>();
    manager.m_ToastAnim = engine::Ref<engine::ClipPlayer>(&player);
    manager.label_Toast = engine::Ref<engine::ui::Label>(&toastText);
    manager.label_Notice = engine::Ref<engine::ui::Label>(&noticeText);
}

const engine::TemplateRegistration registration(ToastManager::TemplatePath, &build);

}  // namespace

ToastManager::ToastManager()
{
    // The delayed hide is scheduled and cancelled by this name, so the string must match the ones
    // in Set_Notice.
    addMethod("NoticeOff", &ToastManager::NoticeOff);
}

ToastManager* ToastManager::Instance()
{
    engine::Ref<ToastManager>& ins = Registered<ToastManager>::ref();
    // If the clone fails, the reference stays empty: the caller gets null and the next call tries
    // again.
    if (!ins) {
        ins = engine::Ref<ToastManager>(VoUtil::Get_Clone<ToastManager>(TemplatePath, nullptr, kOverlayPosition));
        if (ins) {
            ins->world().dontDestroyOnLoad(ins->gameObject());
        }
    }
    return ins.get();
}

void ToastManager::Awake()
{
    // build() leaves the bar switched on, so a new overlay hides it here.
    NoticeOff();
}

void ToastManager::Set_Toast(const std::string& _msg)
{
    if (label_Toast) {
        label_Toast->setText(_msg);
    }
    if (m_ToastAnim) {
        // Stopping first rewinds a clip that is still running: a toast arriving 1.5 s into the
        // previous one gets its full 2 s, not the remaining half second.
        m_ToastAnim->stop();
        m_ToastAnim->play(ToastClip);
    }
}

void ToastManager::Set_Notice(const std::string& _msg)
{
    if (engine::SceneObject* bar = noticeBar()) {
        bar->setActive(true);
    }
    if (label_Notice) {
        label_Notice->setText(_msg);
    }
    // A pending hide belongs to the earlier notice; without cancelling it a second notice would go early.
    cancelInvoke("NoticeOff");
    // With notices at 0 s and 6 s the bar is hidden once, at 16 s, as the hide due at 10 s has
    // been cancelled.
    invoke("NoticeOff", NoticeSeconds);
}

void ToastManager::NoticeOff()
{
    if (engine::SceneObject* bar = noticeBar()) {
        bar->setActive(false);
    }
}

engine::SceneObject* ToastManager::noticeBar() const
{
    if (!label_Notice) {
        return nullptr;
    }
    engine::Transform* parent = label_Notice->transform().parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
}
