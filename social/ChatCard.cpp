/*
 * Builds one row of the chat panel, fills it, slides it into place and answers its tap. A static
 * registration ties the builder to the template path, so a clone arrives with its widget
 * references set. The caller fills the card first and calls Set_Anim last, because the slide takes
 * the position it finds as its goal. Update then moves the card until the slide ends. The stored
 * PlayerID decides both the bubble's tint and whether a tap opens the popup.
 */
#include "social/ChatCard.h"

#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "data/Table_ProfileSet.h"
#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"
#include "social/ChatText.h"
#include "social/ChatUserInfo.h"

namespace {

const engine::Color kMine(1.0f, 0.922f, 0.016f, 1.0f);

template <class W>
W& addWidget(engine::SceneObject& root, const char* name, engine::Vector3 position)
{
    engine::SceneObject& object = root.world().createObject(name, &root);
    object.transform().setLocalPosition(position);
    return object.addComponent<W>();
}

void build(engine::SceneObject& root)
{
    auto& card = root.addComponent<ChatCard>();
    auto& bg = addWidget<engine::ui::Sprite>(root, "Sprite_BG", {40.0f, -10.0f, 0.0f});
    bg.setSpriteName("Chat_Bubble");
    bg.setDimensions(560.0f, 50.0f);
    bg.setDepth(22);
    // The bubble itself is the tap target, so hiding it also takes the tap away.
    bg.setTouchable(true);
    bg.gameObject().addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&card, &ChatCard::OnClick_This));
    card.sprite_bg = engine::Ref<engine::ui::Sprite>(&bg);
    auto& face = addWidget<engine::ui::Sprite>(root, "Sprite_HeroIcon", {-290.0f, 0.0f, 0.0f});
    face.setDimensions(70.0f, 70.0f);
    face.setDepth(23);
    card.sprite_heroicon = engine::Ref<engine::ui::Sprite>(&face);
    auto& frame = addWidget<engine::ui::Sprite>(root, "Sprite_Frame", {-290.0f, 0.0f, 0.0f});
    frame.setDimensions(76.0f, 76.0f);
    frame.setDepth(24);
    card.sprite_frame = engine::Ref<engine::ui::Sprite>(&frame);
    auto& name = addWidget<engine::ui::Label>(root, "Label_Name", {40.0f, 25.0f, 0.0f});
    name.setDimensions(560.0f, 26.0f);
    name.setFontSize(20);
    name.setDepth(25);
    card.label_name = engine::Ref<engine::ui::Label>(&name);
    auto& msg = addWidget<engine::ui::Label>(root, "Label_Msg", {40.0f, -10.0f, 0.0f});
    msg.setDimensions(540.0f, 40.0f);
    msg.setFontSize(22);
    msg.setDepth(25);
    // Another player's text is shown as typed, brackets and all.
    msg.setSupportEncoding(false);
    card.label_msg = engine::Ref<engine::ui::Label>(&msg);
}

const engine::TemplateRegistration registration(ChatCard::TemplatePath, &build);

std::string IconOf(int id)
{
    const Table_ProfileSet* table = Table_ProfileSet::Instance();
    const ProfileSetTableData* row = table != nullptr ? table->Get_ProfileSetData(id) : nullptr;
    return row != nullptr ? row->Icon : std::string();
}

}  // namespace

bool ChatCard::IsMine() const
{
    const std::string& mine = ServerInfo::Backend().playerId();
    // Without the test for an empty own id, a card with an empty PlayerID would count as the
    // player's own whenever no id is known.
    return !mine.empty() && PlayerID == mine;
}

void ChatCard::Set(ChatType type, const std::string& nick, int heroid, int frameid, int /*lv*/, int rank,
                   const std::string& senderId, const std::string& msg)
{
    // Stored before the tint is chosen, since IsMine compares it.
    PlayerID = senderId;
    if (label_msg) {
        label_msg->setText(msg);
    }
    if (sprite_bg && label_msg) {
        if (type == ChatType::Chat) {
            sprite_bg->gameObject().setActive(true);
            sprite_bg->setColor(IsMine() ? kMine : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
            label_msg->setColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        } else {
            // Lines of other kinds lose the bubble, so their text turns from black to white.
            sprite_bg->gameObject().setActive(false);
            label_msg->setColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    if (label_name) {
        // Only the nick is escaped, so the colour code after it still works: Bob at rank 12 gives
        // Bob[ffe400](12위).
        label_name->setText(VoUtil::Format("{0}[ffe400]({1}위)", ChatText::EscapeMarkup(nick), rank));
    }
    if (sprite_heroicon) {
        sprite_heroicon->setSpriteName(IconOf(heroid));
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(IconOf(frameid));
    }
}

void ChatCard::Set_Anim()
{
    TargetPos = transform().localPosition();
    StartPos = {TargetPos.x, TargetPos.y - MyValue::ChatCardGap, 0.0f};
    t = 0.0f;
    RunUpdate = true;
    transform().setLocalPosition(StartPos);
}

void ChatCard::MoveTo(engine::Vector3 place)
{
    if (RunUpdate) {
        // Start and goal shift by the same amount, so the slide keeps its length and progress: a
        // goal moved from -500 to -400 takes a start of -600 to -500. The card itself moves at the
        // next Update.
        StartPos = StartPos + (place - TargetPos);
        TargetPos = place;
        return;
    }
    transform().setLocalPosition(place);
}

void ChatCard::Update()
{
    if (!RunUpdate) {
        return;
    }
    // Progress runs from 0 to 1; a frame of 0.05 s adds 0.25.
    t += world().clock().deltaTime() / SlideSeconds;
    transform().setLocalPosition(engine::Vector3::Lerp(StartPos, TargetPos, t));
    if (t >= 1.0f) {
        RunUpdate = false;
    }
}

void ChatCard::OnClick_This()
{
    if (IsMine()) {
        return;
    }
    if (ChatUserInfo* popup = ChatUserInfo::Instance()) {
        // The popup receives the label's finished text, escaped nick and rank included, so a
        // format change in Set reaches it too.
        popup->Set(PlayerID, sprite_frame ? sprite_frame->spriteName() : std::string(),
                   sprite_heroicon ? sprite_heroicon->spriteName() : std::string(),
                   label_name ? label_name->text() : std::string());
    }
}
