// The HUD's guide-quest bar, level and item boxes, item notice, season-pass chip and profile line.

#include "account/Menu_ShopBase.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/PCActor.h"
#include "data/MyValue.h"
#include "data/Table_Item.h"
#include "data/Table_Localization.h"
#include "data/Table_ProfileSet.h"
#include "data/Table_Quest.h"
#include "data/Table_SeasonPass.h"
#include "data/Table_UserLevel.h"
#include "data/VoUtil_Data.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "framework/EnumNames.h"
#include "framework/VoUtil.h"
#include "play/AdventureMenuBase.h"
#include "play/MissionUIBase.h"
#include "play/OptionUIBase.h"
#include "play/ProfileButtonsBase.h"
#include "play/ShopTabsBase.h"
#include "play/InGameMenu.h"
#include "play/InGameUIMgr.h"
#include "play/MainToIngame.h"

namespace {

// An empty reference is skipped, so callers can pass scene objects the HUD may not have wired up
// without checking them first.
void Show(const engine::Ref<engine::SceneObject>& object, bool show)
{
    if (engine::SceneObject* o = object.get()) {
        o->setActive(show);
    }
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (engine::ui::Label* l = label.get()) {
        l->setText(text);
    }
}

// Switches the object around the label, so whatever else sits under that parent goes with it. A
// label without a parent is left alone.
void ShowParent(const engine::Ref<engine::ui::Label>& label, bool show)
{
    if (engine::ui::Label* l = label.get()) {
        if (engine::Transform* parent = l->transform().parent()) {
            parent->gameObject().setActive(show);
        }
    }
}

/// Restarts a tween of type T on `object` from its beginning.
template <class T>
void Restart(engine::SceneObject& object)
{
    if (T* tween = object.getComponent<T>()) {
        // The tween is switched off while it is rewound and back on before it plays, so a run
        // still in progress does not carry on from the middle.
        tween->setEnabled(false);
        tween->ResetToBeginning();
        tween->setEnabled(true);
        tween->PlayForward();
    }
}

// Both tween types are tried on each object. One that has only a scale or only a rotation tween
// restarts just that one.
void RestartEffects(const std::vector<engine::Ref<engine::SceneObject>>& effects)
{
    for (const auto& effect : effects) {
        if (engine::SceneObject* o = effect.get()) {
            Restart<engine::ui::TweenScale>(*o);
            Restart<engine::ui::TweenRotation>(*o);
        }
    }
}

/// A reward kind's name: the item's own name, else the localized name of its catalogue row.
std::string ItemName(eItem kind)
{
    // The result is empty when neither source knows the kind, so callers may print a line without
    // a name. The localization table must exist once a catalogue row is found.
    std::string name = VoUtil::Get_eItemName(kind);
    if (name.empty()) {
        if (const Table_Item* items = Table_Item::Instance()) {
            if (const ItemData* row = items->Get_AllFileData().Find(kind)) {
                name = Table_Localization::Instance()->Get_String(row->ItemName);
            }
        }
    }
    return name;
}

// Both ends count: 21 and 67 are boxes, 20 and 68 are not. Kinds in this range go to the
// inventory, while the quest reward pays kinds 1 to 20 as money.
bool IsBoxOrChest(eItem kind) { return static_cast<int>(kind) >= 21 && static_cast<int>(kind) <= 67; }

/// The level box cycle: icon and ticket by boxes taken so far.
struct LevelBox {
    const char* icon;
    eItem ticket;
};
// The count of boxes already taken picks the next one: 0 gives the weapon card, 3 the hero card, 4
// the weapon card again, 5 the cape card.
LevelBox LevelBoxOf(int taken)
{
    static constexpr LevelBox cycle[4] = {{"Inven_WeaponCard", eItem::WeaponTicket},
                                          {"Inven_CapeCard", eItem::SymbolTicket},
                                          {"Inven_LegacyCard", eItem::RelicTicket},
                                          {"Inven_HeroCard", eItem::HeroTicket}};
    // The second modulo keeps the index in 0 to 3 even for a negative count: -1 % 4 is -1, plus 4
    // is 3, and 3 % 4 is 3.
    return cycle[((taken % 4) + 4) % 4];
}

// Needs the level table to exist, which is why both callers test its Instance before they get
// here.
int LevelByExp(const SC_Common& common) { return Table_UserLevel::Instance()->Get_Level_byExp(common.Exp); }

}  // namespace

// --- guide quest

void InGameUIMgr::Add_QuestCount(ePurpose purpose, int count)
{
    // Progress counts only towards the quest held in m_QuestData. Until Set_Quest has loaded a
    // row, or when the purpose differs, the call changes nothing.
    SC_Common* common = ServerInfo::Common();
    if (common == nullptr || !m_QuestData || m_QuestData->Purpose != purpose) {
        return;
    }
    common->Add_QuestCount(count);
    Set_Quest();
}

// Redraws the quest bar from the account and claims the quest as soon as the bar is full. The
// claim calls back into this method for the next quest, so several finished quests can be paid in
// one call. The chain stops at the first bar that is not full, at the chain's end or when no row
// is found.
void InGameUIMgr::Set_Quest()
{
    SC_Common* common = ServerInfo::Common();
    if (common == nullptr) {
        return;
    }
    // The row is loaded once and kept until OnClick_QuestReward clears it. Code that changes
    // QuestID some other way must clear it too, or the old quest stays on the bar.
    if (!m_QuestData) {
        if (const Table_Quest* quests = Table_Quest::Instance()) {
            if (const QuestTableData* row = quests->Get_QuestData(common->QuestID)) {
                m_QuestData = *row;
            }
        }
    }
    if (common->QuestID == Table_Quest::ChainEnd) {
        if (slider_quest) {
            slider_quest->gameObject().setActive(false);
        }
        PlaceLoop(LoopYNoQuest);
        return;
    }
    Show(TutoralInfoRoot, common->QuestID < 100);
    PlaceLoop(common->QuestID <= 99 ? LoopYTutorial : LoopYRepeat);
    // All hints go off first, so at most the one for the current id is on afterwards.
    for (const auto& hint : arrTutoral) {
        Show(hint, false);
    }
    if (!m_QuestData) {
        return;
    }
    const QuestTableData& quest = *m_QuestData;
    if (common->QuestID >= 101) {
        // The text key is the purpose's enum name plus "_Count", and the localized string takes
        // the needed count as its argument. A purpose without a name gives the bare key "_Count".
        const std::string key = std::string(EnumToName(quest.Purpose).value_or("")) + "_Count";
        SetText(label_quest, VoUtil::Format(Table_Localization::Instance()->Get_String(key), quest.Count));
        ShowParent(label_questrewardamount, true);
        SetText(label_questrewardamount, std::to_string(quest.RewardAmount));
    } else {
        ShowParent(label_questrewardamount, false);
        SetText(label_quest, quest.Name);
        SetText(label_reward, "보상 : " + ItemName(quest.RewardType) + " " + std::to_string(quest.RewardAmount) + "개");
        // The quest id doubles as the index of its hint. An id past the end of the array has no
        // hint and is skipped.
        if (common->QuestID >= 0 && static_cast<std::size_t>(common->QuestID) < arrTutoral.size()) {
            Show(arrTutoral[static_cast<std::size_t>(common->QuestID)], true);
        }
    }
    // A quest that needs nothing counts as done, which also avoids a division by zero. With 3 of
    // 10 done the ratio is 0.3.
    const float ratio = quest.Count != 0 ? static_cast<float>(common->QuestCount) / static_cast<float>(quest.Count) : 1.0f;
    if (slider_quest) {
        slider_quest->gameObject().setActive(true);
        slider_quest->setValue(ratio);
    }
    // The value is read back from the slider when there is one, so its own limits decide. Without
    // a slider the ratio is capped instead: 12 of 10 gives 1.0 and claims the reward.
    if ((slider_quest ? slider_quest->value() : std::min(ratio, 1.0f)) >= 1.0f) {
        OnClick_QuestReward();
    }
}

void InGameUIMgr::OnClick_QuestReward()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Common || !m_QuestData) {
        return;
    }
    // A copy, because the reset below destroys the cached row while its reward is still needed.
    const QuestTableData quest = *m_QuestData;
    const int n = quest.RewardAmount;
    // The quest moves on before the reward is granted and sent: the one send below then carries both
    // the next quest and the reward, so a stop after it cannot pay the reward twice.
    m_QuestData.reset();
    account->Common->Set_NextQuestID();
    const int kind = static_cast<int>(quest.RewardType);
    if (kind >= 1 && kind <= 20) {
        account->Add_Money(quest.RewardType, n);
    } else if (IsBoxOrChest(quest.RewardType) && account->Inventory) {
        // A negative amount becomes 0 before the cast, since it would otherwise turn into a huge
        // unsigned count.
        account->Inventory->Add_Inven(quest.RewardType, static_cast<std::uint64_t>(std::max(n, 0)));
    }
    // GetItem sends the save as its last step, so it has to come after both the step to the next
    // quest and the grant.
    GetItem(quest.RewardType, true, n);
    if (Menu_ShopBase* shop = Menu_ShopBase::Current()) {
        shop->ResetTicket();
    }
    // The cached row is empty by now, so this call loads the row of the new quest id.
    Set_Quest();
}

// Takes the player to the screen where the current guide quest is done. Purposes without a case of
// their own, such as those of repeat quests, do nothing.
void InGameUIMgr::OnClick_QuestNevi()
{
    if (!m_QuestData) {
        return;
    }
    // The first step opens the screen; the second, when that screen exists, shows the part of it the
    // quest step names.
    switch (m_QuestData->Purpose) {
    case ePurpose::Tutorial01: ScreenOpener::Open(eScreen::Attendance); break;
    case ePurpose::Tutorial02:
    case ePurpose::Tutorial25:
    case ePurpose::Tutorial26: {
        ScreenOpener::Open(eScreen::Profile);
        if (ProfileButtonsBase* profile = ProfileButtonsBase::Current()) {
            if (m_QuestData->Purpose == ePurpose::Tutorial02) {
                profile->OnClick_NinkChange();
            } else {
                profile->OnClick_ProfileSet();
            }
        }
        break;
    }
    case ePurpose::Tutorial05:
    case ePurpose::Tutorial07:
    case ePurpose::Tutorial09:
    case ePurpose::Tutorial11:
    case ePurpose::Tutorial29: {
        OnClick_Shop();
        if (ShopTabsBase* shop = ShopTabsBase::Current()) {
            // Tutorial29 is done on the item tab; the other four purposes of this group lead to
            // the draw tab.
            if (m_QuestData->Purpose == ePurpose::Tutorial29) {
                shop->OnClick_Tab_Item();
            } else {
                shop->OnClick_Tab_Drawlots();
            }
        }
        break;
    }
    case ePurpose::Tutorial06:
    case ePurpose::Tutorial16: OnClick_Hero(); break;
    case ePurpose::Tutorial08:
    case ePurpose::Tutorial14: OnClick_Weapon(); break;
    case ePurpose::Tutorial10:
    case ePurpose::Tutorial15: OnClick_Symbol(); break;
    case ePurpose::Tutorial12:
    case ePurpose::Tutorial13: OnClick_Inven(); break;
    case ePurpose::Tutorial19:
    case ePurpose::Tutorial20: {
        OnClick_Mission();
        if (MissionUIBase* missions = MissionUIBase::Current()) {
            if (m_QuestData->Purpose == ePurpose::Tutorial19) {
                missions->OnClick_DailyMission();
            } else {
                missions->OnClick_Achievement();
            }
        }
        break;
    }
    case ePurpose::Tutorial21: OnClick_SeasonPass(); break;
    case ePurpose::Tutorial22:
    case ePurpose::Tutorial23:
    case ePurpose::Tutorial24:
    case ePurpose::Tutorial30: {
        OnClick_Adventure();
        AdventureMenuBase* lobby = AdventureMenuBase::Current();
        if (lobby == nullptr) {
            break;
        }
        if (m_QuestData->Purpose == ePurpose::Tutorial22) {
            lobby->OnClick_TimeAttack();
        } else if (m_QuestData->Purpose == ePurpose::Tutorial30) {
            lobby->OnClick_GolVolAttack();
        } else {
            // Tutorial23 and Tutorial24 both open the duel page, and only Tutorial23 goes on to
            // the deck change. The page has to be opened first.
            lobby->OnClick_PVP();
            if (m_QuestData->Purpose == ePurpose::Tutorial23) {
                lobby->OnClick_ChagneDeck();
            }
        }
        break;
    }
    case ePurpose::Tutorial27: {
        OnClick_Option();
        if (OptionUIBase* options = OptionUIBase::Current()) {
            options->OnClick_Coupon();
        }
        break;
    }
    case ePurpose::Tutorial28: OnClick_Option(); break;
    case ePurpose::Tutorial31: OnClick_Chapter(); break;
    default: break;
    }
}

// --- level and boxes

void InGameUIMgr::UpdateExp()
{
    SC_Common* common = ServerInfo::Common();
    const Table_UserLevel* levels = Table_UserLevel::Instance();
    if (common == nullptr || levels == nullptr) {
        return;
    }
    const int level = LevelByExp(*common);
    // Compares with the level seen by the previous call. A jump of several levels at once still
    // runs this block a single time, and UpdateUserLevelIcon then offers the boxes one after
    // another.
    if (level > iBeforeLv) {
        UpdateUserLevelIcon();
        ServerInfo::Instance()->UpdateCommonData();
        if (MainToIngame* driver = MainToIngame::Instance()) {
            for (const auto& hero : driver->m_listPc) {
                if (hero) {
                    hero->LevelUp();
                }
            }
        }
    }
    const double prev = level >= 2 ? levels->Get_NeedExp(level - 1) : 0.0;
    const double next = levels->Get_NeedExp(level + 1);
    if (slider_exp) {
        // The bar shows where Exp lies between the two bounds: with 100 and 300, an Exp of 150
        // gives 0.25. Equal bounds leave the bar empty instead of dividing by zero.
        slider_exp->setValue(next != prev ? static_cast<float>((common->Exp - prev) / (next - prev)) : 0.0f);
    }
    SetText(label_lv, "Lv. " + std::to_string(level));
    // Stored last, because the test above needs the level of the call before.
    iBeforeLv = level;
}

void InGameUIMgr::UpdateUserLevelIcon()
{
    const SC_Common* common = ServerInfo::Common();
    engine::SceneObject* box = go_UserLevelBox.get();
    if (common == nullptr || box == nullptr || Table_UserLevel::Instance() == nullptr) {
        return;
    }
    // A box is due while fewer have been taken than the level reached. At level 5 with 3 taken,
    // two are due, and the one shown is number 3 of the cycle, the hero card. A box already on
    // screen is left as it is, so its tweens do not start over.
    if (box->activeSelf() || common->UserLevelRewardBoxCount >= LevelByExp(*common)) {
        return;
    }
    // The tweens are rewound before the box is switched on, so it does not appear in the pose its
    // last showing ended with.
    Restart<engine::ui::TweenPosition>(*box);
    Restart<engine::ui::TweenScale>(*box);
    box->setActive(true);
    if (sprite_LevelGetIcon) {
        sprite_LevelGetIcon->setSpriteName(LevelBoxOf(common->UserLevelRewardBoxCount).icon);
    }
}

void InGameUIMgr::GetUserLevelRewardBox()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Common) {
        return;
    }
    // Hidden first, because UpdateUserLevelIcon below returns at once while the box is still
    // active and would not offer the next one.
    Show(go_UserLevelBox, false);
    // Looked up before the count goes up, so the icon and the ticket belong to the box being
    // taken.
    const LevelBox box = LevelBoxOf(account->Common->UserLevelRewardBoxCount);
    if (sprite_LevelGetIcon2) {
        sprite_LevelGetIcon2->setSpriteName(box.icon);
    }
    SetText(label_GetCount, "x5");
    RestartEffects(arrEffect);
    Show(goGetUserLevelReward, true);
    // The amount must match the "x5" written on the label above.
    account->Add_Money(box.ticket, 5.0);
    // Raised before the icon update, which uses the new count to decide whether another box is due
    // and which icon it gets. The account update comes last, so it sees both the tickets and the
    // count.
    account->Common->UserLevelRewardBoxCount += 1;
    UpdateUserLevelIcon();
    ServerInfo::Instance()->UpdateCommonData();
}

void InGameUIMgr::ClsoeGetUserLevelReward() { Show(goGetUserLevelReward, false); }
void InGameUIMgr::ClsoeFirstBossHunt() { Show(goFirstBossHunt, false); }

// Makes two independent tries, one for an item and one for diamonds. Each has its own due time,
// and both may pay out in the same call, in which case the diamond notice replaces the item
// notice.
void InGameUIMgr::GetItemBox()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Common) {
        return;
    }
    SC_Common& common = *account->Common;
    const engine::DateTime now = ServerInfo::ServerTime();
    // A difference of zero or less means the due time has come. The random draw is made only then,
    // so a drop follows some time after its wait ends, not at that moment.
    if ((common.Time_GetItemBox - now).TotalSeconds() <= 0.0 && VoUtil::RandomTrue(0.01f)) {
        const int minutes = static_cast<int>(VoUtil::RandomRange(MyValue::MinItemTime, MyValue::MaxItemTime));
        // The next due time is set before the grant, because GetItem sends the save and the new
        // wait should be in it.
        common.Time_GetItemBox = now.AddMinutes(minutes);
        const eItem kind = VoUtil::GetDropItem(true);
        const int k = static_cast<int>(kind);
        // Event keys and kinds 4 to 7 are credited as money; boxes and chests go to the inventory
        // as one piece.
        if (kind == eItem::EventKey || (k >= 4 && k <= 7)) {
            account->Add_Money(kind, 1.0);
        } else if (IsBoxOrChest(kind) && account->Inventory) {
            account->Inventory->Add_Inven(kind, 1);
        }
        GetItem(kind, false, 1);
    }
    if ((common.Time_GetDiaBox - now).TotalSeconds() <= 0.0 && VoUtil::RandomTrue(0.01f)) {
        const int minutes = static_cast<int>(VoUtil::RandomRange(MyValue::MinItemDiaTime, MyValue::MaxItemDiaTime));
        common.Time_GetDiaBox = now.AddMinutes(minutes);
        const double n = VoUtil::GetDiaCount();
        account->Add_Money(eItem::Diamond, n);
        // The balance gets the full value, while the notice shows it cut to a whole number.
        GetItem(eItem::Diamond, false, static_cast<int>(n));
    }
}

// Shows the notice and sends the save, but grants nothing itself. Callers must credit the item
// first, or the save goes out without it.
void InGameUIMgr::GetItem(eItem _eItem, bool bQuest, int iCount)
{
    // Switching off and on again makes a notice that is still open count as newly activated.
    Show(go_GetItemBox, false);
    Show(go_GetItemBox, true);
    const ItemData* row = nullptr;
    if (IsBoxOrChest(_eItem) && Table_Item::Instance() != nullptr) {
        row = Table_Item::Instance()->Get_AllFileData().Find(_eItem);
    }
    SetText(m_labelGetItemName, std::string(bQuest ? "[00ff00]퀘스트 보상 획득\n[ffffff]" : "[00ff00]아이템 드랍\n[ffffff]") +
                                    ItemName(_eItem) + " " + std::to_string(iCount) + "개 획득");
    if (sprite_DropIcon) {
        std::string icon = VoUtil::Get_eItemSpriteName(_eItem, "");
        // The catalogue's icon stands in when the kind has no sprite name of its own. Only boxes
        // and chests have a row here, so other kinds may end with an empty name.
        if (icon.empty() && row != nullptr) {
            icon = row->ItemIcon;
        }
        sprite_DropIcon->setSpriteName(icon);
    }
    // Drops the hide still pending from an earlier notice, which would otherwise close this one
    // too soon.
    cancelInvoke("HideItemBox");
    invoke("HideItemBox", ItemNoticeSeconds);
    ServerSaveBase::Send_ServerSave();
}

void InGameUIMgr::HideItemBox() { Show(go_GetItemBox, false); }

// Each call credits 100 diamonds and nothing here remembers that it has run, so the caller decides
// that this is the first hunt.
void InGameUIMgr::ShowFirstBossHunt()
{
    if (SC_UserInfo* account = ServerInfo::Account()) {
        account->Add_Money(eItem::Diamond, 100.0);
    }
    RestartEffects(arrFirstBossHuntEffect);
    Show(goFirstBossHunt, true);
}

void InGameUIMgr::Set_SeasonPass()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->SeasonPass) {
        return;
    }
    const SC_SeasonPass& pass = *account->SeasonPass;
    const double days = (pass.SeasonEndTime - ServerInfo::ServerTime()).TotalDays();
    // The cast drops the fraction: 3.9 days left reads as 3, and less than one day as 0.
    SetText(label_sp_remainday, std::to_string(static_cast<long long>(days)) + "일");
    // The furthest step taken on any of the three tracks is the one measured. While it lies behind
    // pass.Step the chip stays full.
    const int step = std::max({pass.FreeStep, pass.GoldStep, pass.StarStep});
    float fill = 1.0f;
    if (step >= pass.Step) {
        // No row for the taken step shows an empty chip; a row needing no points a full one.
        const Table_SeasonPass* table = Table_SeasonPass::Instance();
        const SeasonPassTableData* row = table != nullptr ? table->Get_SeasonPassTableData(step) : nullptr;
        if (row == nullptr) {
            fill = 0.0f;
        } else if (row->Point > 0) {
            // With 30 points of the 120 a row needs, the chip is a quarter full. More points than
            // needed stop at 1.
            fill = std::clamp(static_cast<float>(pass.Point) / static_cast<float>(row->Point), 0.0f, 1.0f);
        }
    }
    // The exact comparison works because a full chip is the literal 1.0f, either from the start
    // value or from the clamp's upper bound.
    Show(go_FullStar, fill == 1.0f);
    if (sprite_sp_process) {
        sprite_sp_process->setFillAmount(fill);
    }
    Show(go_newseason, days > 25.0);
}

// The caller brings its own widgets and may pass null for those it does not have. An id without a
// row leaves the sprite as it was.
void InGameUIMgr::Set_Profile(engine::ui::Label* label, engine::ui::Sprite* face, engine::ui::Sprite* frame)
{
    const SC_Common* common = ServerInfo::Common();
    if (common == nullptr) {
        return;
    }
    if (label != nullptr) {
        label->setText(common->ProfileName);
    }
    const Table_ProfileSet* profiles = Table_ProfileSet::Instance();
    if (profiles == nullptr) {
        return;
    }
    if (const ProfileSetTableData* row = profiles->Get_ProfileSetData(common->ProfileHeroID); row != nullptr && face != nullptr) {
        face->setSpriteName(row->Icon);
    }
    // Frames and hero faces are rows of the same table, told apart only by the id used to look
    // them up.
    if (const ProfileSetTableData* row = profiles->Get_ProfileSetData(common->ProfileFrameID); row != nullptr && frame != nullptr) {
        frame->setSpriteName(row->Icon);
    }
}
