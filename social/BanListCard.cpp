/*
 * Draws one blocked chat user as a row with face, frame and name, and lifts the block when its
 * button is tapped. The template builder wires the widgets to the card, Set fills them from a ban
 * entry, and OnClick_DelBan removes that entry through ChatManager before having ChatBanList
 * rebuild the rows.
 */
#include "social/BanListCard.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "social/ChatBanList.h"
#include "social/ChatManager.h"

namespace {

engine::ui::Sprite& addSpriteObject(engine::SceneObject& root, const char* name, float width, float height,
                              engine::Vector3 position, int depth)
{
    engine::SceneObject& object = root.world().createObject(name, &root);
    object.transform().setLocalPosition(position);
    auto& sprite = object.addComponent<engine::ui::Sprite>();
    sprite.setDimensions(width, height);
    sprite.setDepth(depth);
    return sprite;
}

void build(engine::SceneObject& root)
{
    auto& card = root.addComponent<BanListCard>();
    card.sprite_face = engine::Ref<engine::ui::Sprite>(&addSpriteObject(root, "Sprite_Face", 70.0f, 70.0f, {-220.0f, 0.0f, 0.0f}, 47));
    // One depth above the face and 76 wide against 70, so the frame overlaps the picture and
    // reaches 3 beyond it on each side.
    card.sprite_frame = engine::Ref<engine::ui::Sprite>(&addSpriteObject(root, "Sprite_Frame", 76.0f, 76.0f, {-220.0f, 0.0f, 0.0f}, 48));
    engine::SceneObject& nick = root.world().createObject("Label_Nick", &root);
    nick.transform().setLocalPosition({-20.0f, 0.0f, 0.0f});
    auto& label = nick.addComponent<engine::ui::Label>();
    label.setDimensions(300.0f, 40.0f);
    label.setFontSize(22);
    label.setDepth(49);
    card.label_nick = engine::Ref<engine::ui::Label>(&label);
    auto& unblock = addSpriteObject(root, "Button_DelBan", 120.0f, 56.0f, {200.0f, 0.0f, 0.0f}, 49);
    unblock.setSpriteName("Chat_Unblock");
    unblock.gameObject().addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&card, &BanListCard::OnClick_DelBan));
}

const engine::TemplateRegistration registration(BanListCard::TemplatePath, &build);

}  // namespace

void BanListCard::Set(const ChatBanData& data)
{
    // Kept as a copy, so the button can still name the user whatever happens to the list passed
    // in.
    m_ChatBanData = data;
    if (label_nick) {
        label_nick->setText(data.Nick);
    }
    if (sprite_face) {
        sprite_face->setSpriteName(data.Face);
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(data.Frame);
    }
}

void BanListCard::OnClick_DelBan()
{
    // The row goes with the rebuild below: keep what it needs first.
    const ChatBanData entry = m_ChatBanData;
    if (ChatManager* chat = ChatManager::Instance()) {
        chat->Del_ChatBan(entry.ID, entry.Nick);
    }
    // Comes after the removal, so that the rebuilt list no longer holds the entry. This card may
    // not survive the call, so its members must not be used afterwards.
    if (ChatBanList* screen = ChatBanList::Instance()) {
        screen->Set_UI();
    }
}
