/*
 * Builds a modal message window in code as a template and keeps one instance of it across scene
 * loads. Instance creates that object on demand; Open_Popup shows it, adds a back-key entry and
 * rewires the three buttons for the new message. Close_Popup removes the entry and hides the
 * window, leaving the object ready for the next opening.
 */
#include "framework/PopupManager.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "framework/BackKeyManager.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"

namespace {

// Above the touch blocker and the fade cover: a failure must stay readable and tappable.
constexpr int kPanelDepth = 100;

const engine::Vector3 kWindowPosition{0.0f, 200.0f, 0.0f};
const engine::Vector3 kOkCentred{0.0f, -172.0f, 0.0f};
// The two-button centres lie 180 apart and each button is 160 wide, which leaves a gap of 20.
const engine::Vector3 kOkLeft{-90.0f, -172.0f, 0.0f};
const engine::Vector3 kNoRight{90.0f, -172.0f, 0.0f};

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    root.addComponent<engine::ui::Panel>().setDepth(kPanelDepth);

    // The dim layer takes every touch outside the window: the popup is modal.
    engine::SceneObject& dim = world.createObject("Dim", &root);
    auto& dimSprite = WindowParts::AddSprite(dim, "Dim", 8.0f, 8.0f, 0);
    dimSprite.setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    dimSprite.setAnchors(engine::ui::AnchorTarget::Root, 0.0f, 0.0f, 0.0f, 0.0f);
    dimSprite.setTouchable(true);

    engine::SceneObject& frame = world.createObject("Window", &root);
    WindowParts::AddSprite(frame, "Popup_Frame", 620.0f, 420.0f, 1).setTouchable(true);

    auto& label = WindowParts::AddLabel(root, "Label_Msg", {0.0f, 40.0f, 0.0f}, 540.0f, 220.0f, 28, 2, true);

    auto& ok = WindowParts::AddButton(root, "Button_OK", "Popup_Button_OK", 160.0f, 64.0f, kOkLeft);
    auto& no = WindowParts::AddButton(root, "Button_No", "Popup_Button_No", 160.0f, 64.0f, kNoRight);
    auto& close = WindowParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {270.0f, 170.0f, 0.0f});

    auto& popup = root.addComponent<PopupManager>();
    popup.btn_ok = engine::Ref<engine::ui::Button>(&ok);
    popup.btn_no = engine::Ref<engine::ui::Button>(&no);
    popup.btn_close = engine::Ref<engine::ui::Button>(&close);
    popup.label_msg = engine::Ref<engine::ui::Label>(&label);
    // The template stays switched off; Open_Popup does the activating.
    root.setActive(false);
}

// Runs during static initialisation and ties the path to `build`, which lets Instance clone the
// popup by that path.
const engine::TemplateRegistration registration(PopupManager::TemplatePath, &build);

void doNothing() {}

}  // namespace

PopupManager* PopupManager::Instance()
{
    // A reference to the registry's own slot, so the assignment below updates what other readers
    // see. A destroyed popup reads null here and is created anew; the result is null if cloning
    // fails.
    engine::Ref<PopupManager>& ins = Registered<PopupManager>::ref();
    if (!ins) {
        ins = engine::Ref<PopupManager>(VoUtil::Get_Clone<PopupManager>(TemplatePath));
        if (ins) {
            ins->world().dontDestroyOnLoad(ins->gameObject());
        }
    }
    return ins.get();
}

void PopupManager::Open_Popup(PopupType _popuptype, const std::string& _msg, const engine::Action<>& _ok,
                              const engine::Action<>& _cancel)
{
    gameObject().setActive(true);
    transform().setLocalPosition(kWindowPosition);
    // The back key is given Close_Popup alone, so leaving that way runs neither `_ok` nor
    // `_cancel`.
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &PopupManager::Close_Popup));
    if (label_msg) {
        label_msg->setText(_msg);
    }
    // Any other type gets the two-button layout. Positions and visibility are set on each opening
    // because the same object served the previous message.
    const bool oneButton = _popuptype == PopupType::a02_OneButton;
    if (btn_ok) {
        btn_ok->transform().setLocalPosition(oneButton ? kOkCentred : kOkLeft);
    }
    if (btn_no) {
        btn_no->gameObject().setActive(!oneButton);
        if (!oneButton) {
            btn_no->transform().setLocalPosition(kNoRight);
        }
    }
    rebuild(btn_ok.get(), _ok);
    rebuild(btn_no.get(), _cancel);
    // The close button counts as a refusal and runs `_cancel`, in the one-button layout too.
    rebuild(btn_close.get(), _cancel);
}

void PopupManager::Close_Popup()
{
    // By identity: a window opened above the popup keeps its own entry.
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &PopupManager::Close_Popup));
    gameObject().setActive(false);
}

void PopupManager::rebuild(engine::ui::Button* button, const engine::Action<>& first)
{
    if (button == nullptr) {
        return;
    }
    // Without this the actions of earlier messages would pile up and run again.
    button->clearOnClick();
    // An empty action is replaced by a no-op, so the button still closes the window.
    button->addOnClick(first ? first : engine::Action<>(&doNothing));
    // Added after the caller's action, as a separate handler, so callers need not close the popup
    // themselves.
    button->addOnClick(engine::Action<>(this, &PopupManager::Close_Popup));
}
