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
#include "framework/WorldStatic.h"
#include "social/ChatManager.h"
#include "social/ProfileUI.h"

namespace {

WorldStatic<engine::Ref<ChatUserInfo>>& instance()
{
    static WorldStatic<engine::Ref<ChatUserInfo>> ins;
    return ins;
}

engine::ui::Sprite& addSpriteObject(engine::SceneObject& root, const char* name, const char* sprite, float size,
                              engine::Vector3 position, int depth)
{
    engine::SceneObject& object = root.world().createObject(name, &root);
    object.transform().setLocalPosition(position);
    auto& image = object.addComponent<engine::ui::Sprite>();
    image.setSpriteName(sprite);
    image.setDimensions(size, size);
    image.setDepth(depth);
    return image;
}

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Panel>().setDepth(40);
    auto& popup = root.addComponent<ChatUserInfo>();
    auto& back = addSpriteObject(root, "Sprite_Back", "Popup_Frame", 480.0f, {0.0f, 0.0f, 0.0f}, 0);
    back.setTouchable(true);
    popup.sprite_hero = engine::Ref<engine::ui::Sprite>(&addSpriteObject(root, "Sprite_Hero", "", 100.0f, {0.0f, 120.0f, 0.0f}, 1));
    popup.sprite_frame = engine::Ref<engine::ui::Sprite>(&addSpriteObject(root, "Sprite_Frame", "", 110.0f, {0.0f, 120.0f, 0.0f}, 2));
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
        auto& sprite = addSpriteObject(root, b.name, b.name, 64.0f, b.position, 4);
        sprite.setDimensions(b.click == &ChatUserInfo::OnClick_Close ? 64.0f : 160.0f, 64.0f);
        sprite.gameObject().addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&popup, b.click));
    }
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

void ChatUserInfo::OnClick_Close()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &ChatUserInfo::OnClick_Close));
}
