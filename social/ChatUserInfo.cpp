/*
 * Builds the chatter popup in code and keeps one shared instance of it. Set fills it and opens it:
 * music down, object active, close bound to the back key. OnClick_Close takes those three steps
 * back, so the two must be changed together. Apart from `PlayerID`, the chatter's data lives only
 * in the widgets, and OnClick_Ban reads it back from there.
 */
#include "social/ChatUserInfo.h"

#include "account/ServerInfo.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "framework/BackKeyManager.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "framework/WorldStatic.h"
#include "social/ChatManager.h"
#include "social/ProfileUI.h"

namespace {

// A static inside a function is constructed on the first call, so it does not depend on the order
// in which globals such as the template registration are initialised.
WorldStatic<engine::Ref<ChatUserInfo>>& instance()
{
    static WorldStatic<engine::Ref<ChatUserInfo>> ins;
    return ins;
}

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Panel>().setDepth(40);
    auto& popup = root.addComponent<ChatUserInfo>();
    auto& back =
        WindowParts::AddImage(root, "Sprite_Back", "Popup_Frame", {0.0f, 0.0f, 0.0f}, 480.0f, 480.0f, 0, false);
    back.setTouchable(true);
    // Depths rise from the background at 0 through face 1, frame 2 and nick 3 to the buttons at 4.
    // The frame is 110 wide around a face of 100, which leaves a rim of 5 on each side.
    popup.sprite_hero = engine::Ref<engine::ui::Sprite>(
        &WindowParts::AddImage(root, "Sprite_Hero", "", {0.0f, 120.0f, 0.0f}, 100.0f, 100.0f, 1, false));
    popup.sprite_frame = engine::Ref<engine::ui::Sprite>(
        &WindowParts::AddImage(root, "Sprite_Frame", "", {0.0f, 120.0f, 0.0f}, 110.0f, 110.0f, 2, false));
    engine::SceneObject& nick = root.world().createObject("Label_Nick", &root);
    nick.transform().setLocalPosition({0.0f, 40.0f, 0.0f});
    auto& label = nick.addComponent<engine::ui::Label>();
    label.setDimensions(420.0f, 40.0f);
    label.setFontSize(24);
    label.setDepth(3);
    popup.label_nick = engine::Ref<engine::ui::Label>(&label);
    const struct {
        const char* name;
        engine::Vector3 position;
        void (ChatUserInfo::*click)();
    } buttons[] = {{"Button_Ban", {-100.0f, -120.0f, 0.0f}, &ChatUserInfo::OnClick_Ban},
                   {"Button_UserInfo", {100.0f, -120.0f, 0.0f}, &ChatUserInfo::OnClick_UserInfo},
                   {"Button_Close", {210.0f, 210.0f, 0.0f}, &ChatUserInfo::OnClick_Close}};
    for (const auto& b : buttons) {
        auto& sprite = WindowParts::AddImage(root, b.name, b.name, b.position, 64.0f, 64.0f, 4, false);
        // AddImage made each button 64 by 64. The close button keeps that size, while the other
        // two are widened to 160.
        sprite.setDimensions(b.click == &ChatUserInfo::OnClick_Close ? 64.0f : 160.0f, 64.0f);
        sprite.gameObject().addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&popup, b.click));
    }
    // Stays hidden until Set opens it.
    root.setActive(false);
}

const engine::TemplateRegistration registration(ChatUserInfo::TemplatePath, &build);

}  // namespace

ChatUserInfo* ChatUserInfo::Instance()
{
    engine::Ref<ChatUserInfo>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<ChatUserInfo>(VoUtil::Get_Clone<ChatUserInfo>(TemplatePath));
    }
    return ins.get();
}

// Registers the popup itself, so one that was not made through Instance() is found too. For one
// made there, both assignments store the same object.
void ChatUserInfo::Awake()
{
    instance().get() = engine::Ref<ChatUserInfo>(this);
}

void ChatUserInfo::Set(const std::string& playerId, const std::string& frameSprite, const std::string& faceSprite,
                       const std::string& nick)
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.25f);
    }
    gameObject().setActive(true);
    // OnClick_Close removes this entry by building an equal action from the same object and
    // method. If either side names another method, the entry would stay behind after closing.
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &ChatUserInfo::OnClick_Close));
    PlayerID = playerId;
    if (sprite_frame) {
        sprite_frame->setSpriteName(frameSprite);
    }
    if (sprite_hero) {
        sprite_hero->setSpriteName(faceSprite);
    }
    if (label_nick) {
        label_nick->setText(nick);
    }
}

// Takes the nick and sprite names from what the popup shows; a missing widget gives an empty
// string. Without a ChatManager the press does nothing.
void ChatUserInfo::OnClick_Ban()
{
    if (ChatManager* chat = ChatManager::Instance()) {
        chat->Add_ChatBan({PlayerID, label_nick ? label_nick->text() : std::string(),
                           sprite_hero ? sprite_hero->spriteName() : std::string(),
                           sprite_frame ? sprite_frame->spriteName() : std::string()});
    }
}

void ChatUserInfo::OnClick_UserInfo()
{
    ProfileUI::Open_OtherPlayer(PlayerID, *this, setuserinfo);
}

// Sets the music to a fixed 0.5 and does not restore a volume remembered from before Set.
void ChatUserInfo::OnClick_Close()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &ChatUserInfo::OnClick_Close));
}
