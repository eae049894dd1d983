/*
 * Builds the waiting overlay in code and shows or hides it by switching its root object on and
 * off. The registration ties build to TemplatePath, Instance makes the copy on first use, and Open
 * and Close act on that copy. The root's active flag is the whole open state, which is why IsOpen
 * only reads it.
 */
#include "account/NetworkWait.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace {

// Above the windows and the touch blocker, below the message popup (100): a failure popup that comes
// while the overlay is up stays tappable.
constexpr int kPanelDepth = 95;

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(kPanelDepth);

    engine::SceneObject& dim = world.createObject("Dim", &root);
    auto& dimSprite = dim.addComponent<engine::ui::Sprite>();
    dimSprite.setSpriteName("Dim");
    dimSprite.setType(engine::ui::SpriteType::Sliced);
    dimSprite.setDimensions(8.0f, 8.0f);
    dimSprite.setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
    // The anchors stretch the layer to the edges of the root, so the 8 by 8 set above is only a
    // starting size.
    dimSprite.setAnchors(engine::ui::AnchorTarget::Root, 0.0f, 0.0f, 0.0f, 0.0f);
    dimSprite.setTouchable(true);

    engine::SceneObject& spinner = world.createObject("Spinner", &root);
    auto& spinnerSprite = spinner.addComponent<engine::ui::Sprite>();
    spinnerSprite.setSpriteName("NetworkWait_Spinner");
    spinnerSprite.setDimensions(96.0f, 96.0f);
    spinnerSprite.setDepth(1);

    engine::SceneObject& message = world.createObject("Label_Msg", &root);
    message.transform().setLocalPosition({0.0f, -100.0f, 0.0f});
    auto& label = message.addComponent<engine::ui::Label>();
    label.setDimensions(600.0f, 80.0f);
    label.setFontSize(26);
    label.setAlignment(engine::ui::TextAlignment::Center);
    label.setDepth(2);

    auto& wait = root.addComponent<NetworkWait>();
    wait.label_msg = engine::Ref<engine::ui::Label>(&label);
    // The overlay starts hidden, so fetching the instance just to call Close or IsOpen does not
    // make it appear.
    root.setActive(false);
}

// Nothing refers to this object by name; constructing it is what registers build under the path.
const engine::TemplateRegistration registration(NetworkWait::TemplatePath, &build);

}  // namespace

NetworkWait* NetworkWait::Instance()
{
    engine::Ref<NetworkWait>& ins = Registered<NetworkWait>::ref();
    // This is the registered slot itself, not a copy, so filling it below also serves later calls.
    // Once the overlay's object is gone the reference tests false and a new one is made.
    if (!ins) {
        ins = engine::Ref<NetworkWait>(VoUtil::Get_Clone<NetworkWait>(TemplatePath));
    }
    return ins.get();
}

void NetworkWait::Open(const std::string& _msg)
{
    gameObject().setActive(true);
    if (label_msg) {
        label_msg->setText(_msg);
    }
}

void NetworkWait::Close()
{
    gameObject().setActive(false);
}

bool NetworkWait::IsOpen() const
{
    return gameObject().activeSelf();
}
