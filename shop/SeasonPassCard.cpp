/*
 * Draws the reward cards and step pillars of the season pass and handles claiming a reward. Make
 * builds a widget tree and adds the component, Awake finds the children by name, and Set redraws
 * the state from the account's pass. Each track has a counter in the pass holding the step of its
 * next claim, so rewards are claimed in step order. A claim raises that counter and asks
 * SeaonPassUI to redraw, which calls Set again on the cards and pillars.
 */
#include "shop/SeasonPassCard.h"

#include "account/SC_SeasonPass.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/InvenCard.h"
#include "shop/SeaonPassUI.h"

namespace {

// Gives write access to the claim counter of a track, so a claim can raise it in place. Types
// other than 0 and 1 fall through to the star counter.
int* Counter(SC_SeasonPass& _pass, int _type)
{
    return _type == 0 ? &_pass.FreeStep : _type == 1 ? &_pass.GoldStep : &_pass.StarStep;
}

// Read-only twin of Counter for Set, which holds the pass as const. The two must map types to
// counters alike.
int CounterValue(const SC_SeasonPass& _pass, int _type)
{
    return _type == 0 ? _pass.FreeStep : _type == 1 ? _pass.GoldStep : _pass.StarStep;
}

}  // namespace

// The depths stack the state marks over the reward: lock 7, claim button 8, complete mark 9. The
// component goes on last, when the children its Awake looks up by name are in place.
SeasonPassCard& SeasonPassCard::Make(engine::SceneObject& parent, const std::string& name)
{
    engine::SceneObject& card = GrowthParts::AddObject(parent, name, {});
    GrowthParts::AddSprite(card, "SeasonPass_Reward_Frame01", "Bg", {}, 120.0f, 120.0f, 2);
    GrowthParts::AddSprite(card, "SeasonPass_Reward_IconFrame01", "Frame", {}, 100.0f, 100.0f, 3);
    GrowthParts::AddSprite(card, "", "Icon", {0.0f, 8.0f, 0.0f}, 70.0f, 70.0f, 4);
    GrowthParts::AddSprite(card, "", "BoxIcon", {30.0f, 30.0f, 0.0f}, 30.0f, 30.0f, 5);
    GrowthParts::AddLabel(card, "Label_Amount", {0.0f, -38.0f, 0.0f}, 110.0f, 6);
    GrowthParts::AddSprite(card, "SeasonPass_Lock", "Lock", {}, 60.0f, 60.0f, 7);
    GrowthParts::AddButton(card, "Button_Get", "SeasonPass_Get", {}, 120.0f, 120.0f, 8);
    GrowthParts::AddSprite(card, "SeasonPass_Complete", "Complete", {}, 80.0f, 80.0f, 9);
    return card.addComponent<SeasonPassCard>();
}

void SeasonPassCard::Awake()
{
    engine::SceneObject& root = gameObject();
    sprite_bg = GrowthParts::Get<engine::ui::Sprite>(root, "Bg");
    sprite_frame = GrowthParts::Get<engine::ui::Sprite>(root, "Frame");
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    sprite_boxicon = GrowthParts::Get<engine::ui::Sprite>(root, "BoxIcon");
    label_amount = GrowthParts::Get<engine::ui::Label>(root, "Label_Amount");
    go_lock = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Lock"));
    go_get = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_Get"));
    go_complete = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Complete"));
    if (engine::SceneObject* get = go_get.get()) {
        engine::ui::EventListener::Get(*get).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Get(); }));
    }
}

// Binds and redraws in one go, so calling it again with the same track and row is how a card is
// refreshed. The row is copied, and a claim later grants from that copy.
void SeasonPassCard::Set(int _type, const SeasonPassTableData& _row)
{
    PassType = _type;
    m_SeasonPassTableData = _row;
    const eItem kind = _type == 0 ? _row.FreeRewardType : _type == 1 ? _row.GoldRewardType : _row.StarRewardType;
    const int count = _type == 0 ? _row.FreeRewardCount : _type == 1 ? _row.GoldRewardCount : _row.StarRewardCount;
    if (engine::ui::Sprite* icon = sprite_icon.get()) {
        icon->setSpriteName(VoUtil::Get_eItemSpriteName(kind, ""));
    }
    InvenCard::Set_BoxIcon(sprite_boxicon.get(), kind);
    if (engine::ui::Label* amount = label_amount.get()) {
        amount->setText(VoUtil::GetStringNum(count, true));
    }
    // The free track keeps the sprites given in Make. That works because a card stays on the track
    // it was first set to; moving a gold or star card to track 0 would leave its old frame.
    if (_type == 1) {
        if (sprite_bg) sprite_bg->setSpriteName("SeasonPass_Reward_GoldFrame02");
        if (sprite_frame) sprite_frame->setSpriteName("SeasonPass_Reward_IconFrame02");
    } else if (_type == 2) {
        if (sprite_bg) sprite_bg->setSpriteName("SeasonPass_Reward_StarFrame02");
        if (sprite_frame) sprite_frame->setSpriteName("SeasonPass_Reward_IconFrame03");
    }
    // Without a pass both numbers are 0 and nothing is owned, so paid cards show the lock and free
    // cards show no mark.
    const SC_SeasonPass* pass = ServerInfo::SeasonPass();
    const bool owned = pass != nullptr && (_type == 0 || (_type == 1 ? pass->BuyGold : pass->BuyStar));
    const int t = pass != nullptr ? CounterValue(*pass, _type) : 0;
    const int s = pass != nullptr ? pass->Step : 0;
    GrowthParts::Show(go_lock.get(), _type != 0 && !owned);
    // The counter t names the next row to claim and s is the step reached. With s = 3 and t = 1 on
    // an owned track, row 0 is complete, row 1 shows the button, and row 2 shows neither although
    // it is reached, until row 1 is claimed.
    GrowthParts::Show(go_get.get(), owned && t < s && t == _row.Step);
    GrowthParts::Show(go_complete.get(), owned && _row.Step < t);
}

// Reads the button's visibility instead of the pass, so the answer is as fresh as the last Set.
bool SeasonPassCard::IsDue() const
{
    return go_get && go_get->activeSelf();
}

// Grants the reward of the bound row, then moves the track's counter on. The redraw at the end
// hides this button, so a further click stops at the IsDue check. With the counter going from 1 to
// 2, row 1 becomes complete and row 2 gets the button if Step is above 2.
void SeasonPassCard::OnClick_Get()
{
    SC_SeasonPass* pass = ServerInfo::SeasonPass();
    if (pass == nullptr || !IsDue()) {
        return;
    }
    const SeasonPassTableData& row = m_SeasonPassTableData;
    const eItem kind = PassType == 0 ? row.FreeRewardType : PassType == 1 ? row.GoldRewardType : row.StarRewardType;
    const int count = PassType == 0 ? row.FreeRewardCount : PassType == 1 ? row.GoldRewardCount : row.StarRewardCount;
    VoUtil::Add_eItem(kind, "", count);
    *Counter(*pass, PassType) += 1;
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial21, 1);
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a10_SeasonPass);
    // The whole screen is redrawn, not just this card, because the next card on the track may
    // become due and a free claim also fills a pillar.
    if (SeaonPassUI* screen = SeaonPassUI::Instance()) {
        screen->Refresh_UI();
    }
}

// The On and Off marks share one position and depth, and Set shows one of them at a time.
PilarCard& PilarCard::Make(engine::SceneObject& parent, const std::string& name)
{
    engine::SceneObject& pilar = GrowthParts::AddObject(parent, name, {});
    GrowthParts::AddBar(pilar, "Slider", {}, 20.0f, 120.0f);
    GrowthParts::AddSprite(pilar, "SeasonPass_Pilar_On", "On", {}, 40.0f, 40.0f, 5);
    GrowthParts::AddSprite(pilar, "SeasonPass_Pilar_Off", "Off", {}, 40.0f, 40.0f, 5);
    GrowthParts::AddLabel(pilar, "Label_Step1", {0.0f, 0.0f, 0.0f}, 40.0f, 6);
    GrowthParts::AddLabel(pilar, "Label_Step2", {0.0f, -20.0f, 0.0f}, 40.0f, 6);
    return pilar.addComponent<PilarCard>();
}

void PilarCard::Awake()
{
    engine::SceneObject& root = gameObject();
    labels_step = {GrowthParts::Get<engine::ui::Label>(root, "Label_Step1"),
                   GrowthParts::Get<engine::ui::Label>(root, "Label_Step2")};
    slider = GrowthParts::Get<engine::ui::ProgressBar>(root, "Slider");
    gos_onoff = {engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "On")),
                 engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Off"))};
}

// Only the free counter decides the fill; gold and star claims have no effect. With FreeStep at 3,
// steps 1 and 2 are filled and step 3 is not, while step 0 is filled even without a pass.
void PilarCard::Set(int _step)
{
    for (const auto& label : labels_step) {
        if (label) {
            label->setText(std::to_string(_step));
        }
    }
    const SC_SeasonPass* pass = ServerInfo::SeasonPass();
    const bool filled = _step == 0 || (pass != nullptr && _step < pass->FreeStep);
    if (engine::ui::ProgressBar* bar = slider.get()) {
        bar->setValue(filled ? 1.0f : 0.0f);
    }
    GrowthParts::Show(gos_onoff[0].get(), filled);
    GrowthParts::Show(gos_onoff[1].get(), !filled);
}

// Reports what the last Set drew, not the current counter.
bool PilarCard::Filled() const
{
    return gos_onoff[0] && gos_onoff[0]->activeSelf();
}
