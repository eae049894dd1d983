/*
 * Builds the stage card template and runs its copies for two modes that share one layout.
 * Set_TimeAttack or Set_GolVolAttack records the mode and row, then packs the mode's values into a
 * Fill for Set_UI, which works out the lock, the best kill count and the texts. A card has to be
 * filled before Select is useful, since the lock state and row come from there. The selected card
 * of each mode is held in MyValue, so choosing one card can reset the look of another.
 */
#include "social/TimeAttackCard.h"

#include "account/ServerInfo.h"
#include "data/GolVolAttackData.h"
#include "data/MyValue.h"
#include "data/Table_Localization.h"
#include "data/TimeAttackData.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "framework/UICenterOnClick.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "social/LobbyParts.h"

namespace {

// Wires every reference the card's methods use. The selection frame starts hidden, while the lock
// cover is left for Set_UI to switch.
void build(engine::SceneObject& root)
{
    auto& card = root.addComponent<TimeAttackCard>();
    card.sprite_bg = &LobbyParts::AddSprite(root, "Expedition_TimeAttack_Frame01_Off", "Sprite_Bg", 620.0f, 180.0f,
                                            {0.0f, 0.0f, 0.0f}, 60);
    card.sprite_bg->setTouchable(true);
    card.sprite_bg->gameObject().addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&card, &TimeAttackCard::Select));
    card.sprite_titlebg = &LobbyParts::AddSprite(root, "Expedition_TimeAttack_Frame02_Off", "Sprite_TitleBg", 300.0f,
                                                 44.0f, {-140.0f, 64.0f, 0.0f}, 61);
    card.sprite_icon = &LobbyParts::AddSprite(root, "", "Sprite_Icon", 110.0f, 110.0f, {-240.0f, -10.0f, 0.0f}, 62);
    card.label_title = &LobbyParts::AddLabel(root, "Label_Title", {-140.0f, 64.0f, 0.0f}, 280.0f, 22, 63);
    card.label_limit = &LobbyParts::AddLabel(root, "Label_Limit", {-100.0f, 10.0f, 0.0f}, 200.0f, 18, 63);
    card.label_condition = &LobbyParts::AddLabel(root, "Label_Condition", {-100.0f, -30.0f, 0.0f}, 220.0f, 18, 63);
    card.label_MaxKill = &LobbyParts::AddLabel(root, "Label_MaxKill", {-100.0f, -64.0f, 0.0f}, 200.0f, 18, 63);
    // Order counts: Set_UI puts reward i and amount i into card i of this list.
    card.list_ObtainCard.emplace_back(&LobbyParts::AddObtainCard(root, "Reward_0", {130.0f, 0.0f, 0.0f}, 62));
    card.list_ObtainCard.emplace_back(&LobbyParts::AddObtainCard(root, "Reward_1", {250.0f, 0.0f, 0.0f}, 62));
    engine::SceneObject& select = WindowParts::AddObject(root, "Select", {0.0f, 0.0f, 0.0f});
    LobbyParts::AddSprite(select, "Card_Frame", "Sprite_Select", 630.0f, 190.0f, {0.0f, 0.0f, 0.0f}, 66);
    select.setActive(false);
    card.go_Select = &select;
    engine::SceneObject& lock = WindowParts::AddObject(root, "Lock", {0.0f, 0.0f, 0.0f});
    LobbyParts::AddSprite(lock, "Popup_Frame", "Sprite_Lock", 620.0f, 180.0f, {0.0f, 0.0f, 0.0f}, 67).setColor(
        {0.0f, 0.0f, 0.0f, 0.6f});
    card.go_Lock = &lock;
}

// Constructed during static initialisation, which ties the template path to build without a call
// from elsewhere.
const engine::TemplateRegistration registration(TimeAttackCard::TemplatePath, &build);

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

}  // namespace

std::int64_t TimeAttackCard::Get_Condition()
{
    const ServerInfo* server = ServerInfo::Instance();
    // Without account data the progress is 0, so a stage with a positive unlock value shows as
    // locked.
    if (!server->m_UserInfo || !server->m_UserInfo->Common) {
        return 0;
    }
    const SC_Common& c = *server->m_UserInfo->Common;
    return AdventureDataBase::Get_Progress(c.MaxRepeat, c.MaxChapter, c.MaxStage);
}

std::string TimeAttackCard::ConditionText(int unlock, bool locked)
{
    // An open stage has no condition to show, so the same label carries the reward text instead.
    if (!locked) {
        return Table_Localization::GetStringOrMissing("RewardPerOne");
    }
    // The value packs repeat x 100,000,000 + chapter x 10,000, and the last four digits are
    // dropped. 200,030,000 gives repeat 2 and chapter 3; 200,000,000 gives repeat 2 with chapter 0
    // and takes the repeat-only wording; 50,000 gives repeat 0 and chapter 5, so only the chapter
    // is named.
    const int repeat = unlock / 100000000;
    const int chapter = (unlock % 100000000) / 10000;
    if (unlock >= 100000000) {
        return chapter >= 1 ? std::to_string(repeat) + "반복 " + std::to_string(chapter) + "챕터 클리어 오픈"
                            : std::to_string(repeat) + "반복 후 오픈";
    }
    return std::to_string(chapter) + "챕터 클리어 오픈";
}

void TimeAttackCard::Set_TimeAttack(const TimeAttackData& row)
{
    // Set before Set_UI runs, because the mode picks which list of records is searched for the
    // best score.
    IsTimeAttack = true;
    // The address is kept and read again by Select, so the row must outlive the card's use of it.
    m_TimeAttackData = &row;
    Set_UI({row.Index, row.Time, row.UnLockCondition, Table_Localization::GetStringOrMissing(row.Name), row.IconName,
            {eItem::WeaponStone, eItem::SymbolStone},
            {static_cast<double>(row.WeaponStone), static_cast<double>(row.SymbolStone)}});
}

void TimeAttackCard::Set_GolVolAttack(const GolVolAttackData& row)
{
    IsTimeAttack = false;
    m_GolVolAttackData = &row;
    // The row's name is shown as it stands here, whereas the time-attack name goes through the
    // localization table.
    Set_UI({row.Index, row.Time, row.UnLockCondition, row.Name, row.IconName, {eItem::Gold, eItem::Volt},
            {static_cast<double>(row.Gold), static_cast<double>(row.Volt)}});
}

const AdventureDataBase* TimeAttackCard::Get_TableData() const
{
    // The casts give both branches one type; the two row classes are separate, and ?: would not
    // find their common base by itself. The mode decides, so a pointer left from an earlier fill
    // in the other mode is ignored.
    return IsTimeAttack ? static_cast<const AdventureDataBase*>(m_TimeAttackData)
                        : static_cast<const AdventureDataBase*>(m_GolVolAttackData);
}

void TimeAttackCard::Set_UI(const Fill& fill)
{
    // Reaching the unlock value exactly opens the stage: with 50,000 required, 49,999 is locked
    // and 50,000 is not.
    LockStage = Get_Condition() < fill.unlock;
    if (go_Lock) {
        go_Lock->setActive(LockStage);
    }
    // Stays 0 when the account has no record for this stage; otherwise the first entry with a
    // matching ID is used.
    int best = 0;
    const ServerInfo* server = ServerInfo::Instance();
    if (server->m_UserInfo && server->m_UserInfo->Adventure) {
        const char* key = IsTimeAttack ? MyValue::Adventure_TimeAttack : MyValue::Adventure_GolVolAttack;
        if (const auto* list = server->m_UserInfo->Adventure->Find(key)) {
            for (const SC_AdventureData& entry : *list) {
                if (entry.ID == fill.index) {
                    best = entry.BestMonsterKillQuantity;
                    break;
                }
            }
        }
    }
    SetText(label_MaxKill, std::to_string(best));
    SetText(label_condition, ConditionText(fill.unlock, LockStage));
    if (sprite_icon) {
        sprite_icon->setSpriteName(fill.icon);
    }
    SetText(label_title, fill.title);
    SetText(label_limit, VoUtil::Format(Table_Localization::GetStringOrMissing("LimitTime_Count"), fill.time));
    // Bounded by the two slots of Fill as well as by the list, so a card with fewer reward widgets
    // is still filled.
    for (std::size_t i = 0; i < 2 && i < list_ObtainCard.size(); ++i) {
        if (list_ObtainCard[i]) {
            ObtainItem item;
            item.ItemType = fill.rewards[i];
            item.Amount = fill.amounts[i];
            list_ObtainCard[i]->Set(item);
        }
    }
    // Refilling returns the card to its unselected look; the selection held in MyValue is left as
    // it is.
    Deselect();
}

void TimeAttackCard::Select()
{
    // Returning before any change keeps the previously selected card selected.
    if (LockStage) {
        return;
    }
    // A reference to the slot itself, so the assignment below updates the shared selection. Each
    // mode has its own slot, and selecting in one leaves the other alone.
    engine::Ref<TimeAttackCard>& selected = IsTimeAttack ? MyValue::SelectCard_TimeAttack() : MyValue::SelectCard_GolVolAttack();
    // Selecting the same card again must not reset it first, and an empty slot has nothing to
    // reset.
    if (selected && selected.get() != this) {
        selected->Deselect();
    }
    selected = engine::Ref<TimeAttackCard>(this);
    if (go_Select) {
        go_Select->setActive(true);
    }
    if (sprite_bg) {
        sprite_bg->setSpriteName("Expedition_TimeAttack_Frame01");
    }
    if (sprite_titlebg) {
        sprite_titlebg->setSpriteName("Expedition_TimeAttack_Frame02");
    }
    const AdventureDataBase* row = Get_TableData();
    const int index = row != nullptr ? row->Index : 0;
    engine::ui::ScrollView* list =
        (IsTimeAttack ? MyValue::ScrollView_TimeAttack() : MyValue::ScrollView_GolVolAttack()).get();
    // Indexes up to 2 and from 14 move the list in opposite directions by a fixed value; 3 to 13
    // are centred on the card. A card without a row counts as index 0 and takes the first branch.
    if (index <= 2) {
        if (list != nullptr) {
            list->Scroll(1.0f);
        }
    } else if (index >= 14) {
        if (list != nullptr) {
            list->Scroll(-1.0f);
        }
    } else {
        gameObject().addComponent<UICenterOnClick>().OnClick_byCenterOnChild();
    }
}

// Changes the look only. Select calls it on the card that loses the selection, then stores the new
// one itself.
void TimeAttackCard::Deselect()
{
    if (go_Select) {
        go_Select->setActive(false);
    }
    if (sprite_bg) {
        sprite_bg->setSpriteName("Expedition_TimeAttack_Frame01_Off");
    }
    if (sprite_titlebg) {
        sprite_titlebg->setSpriteName("Expedition_TimeAttack_Frame02_Off");
    }
}
