/*
 * Shows daily missions and achievements as two tabs over one pool of rows, and pays their rewards.
 * A tab handler hides the pool, fills rows from its table through MissionUICard::Set, then calls
 * Repos to sort and lay them out. Set joins the table row with the account's record, and the
 * object name it gives the row decides the sort order. A claim pays first, then changes the
 * record, redraws the row and its tab's dot, and queues the mission section for saving.
 * DailyMission remembers the current tab and gates the countdown.
 */
#include "social/MissionUI.h"

#include "account/DataCheckManager.h"
#include "account/SC_Achievement.h"
#include "account/SC_DailyMission.h"
#include "account/SC_Mission.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/Table_Achievement.h"
#include "data/Table_DailyMission.h"
#include "data/Table_Localization.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/EnumNames.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "social/ScreenParts.h"

namespace {

constexpr int kPanelDepth = 40;

void buildWindow(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, kPanelDepth, 720.0f, 1200.0f);
    auto& window = root.addComponent<MissionUI>();
    window.label_title = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_Title", {0.0f, 560.0f, 0.0f}, 400.0f, 50.0f, 32, 4));
    window.label_remnantTime = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_RemnantTime", {200.0f, 420.0f, 0.0f}, 200.0f, 40.0f, 24, 4));
    // The sprite sits on the button's own object and is kept so that the tab handlers can swap its
    // picture. The starting pictures, daily on and achievement off, match the initial value of
    // DailyMission.
    window.sprite_daily = engine::Ref<engine::ui::Sprite>(
        ScreenParts::AddButton(root, "Button_Daily", "Mission_Button02_On", {-120.0f, 480.0f, 0.0f}, 200.0f, 70.0f,
                               engine::Action<>(&window, &MissionUI::OnClick_DailyMission))
            .gameObject()
            .getComponent<engine::ui::Sprite>());
    window.sprite_achievement = engine::Ref<engine::ui::Sprite>(
        ScreenParts::AddButton(root, "Button_Achievement", "Mission_Button01_Off", {120.0f, 480.0f, 0.0f}, 200.0f, 70.0f,
                               engine::Action<>(&window, &MissionUI::OnClick_Achievement))
            .gameObject()
            .getComponent<engine::ui::Sprite>());
    // The order fixes the indices SetNoti uses, daily 0 and achievement 1. Both buttons must exist
    // by now, since the result of findChild is dereferenced unchecked.
    for (const char* tab : {"Button_Daily", "Button_Achievement"}) {
        engine::SceneObject& noti = WindowParts::AddObject(*root.findChild(tab), "Noti", {90.0f, 30.0f, 0.0f});
        WindowParts::AddImage(noti, "Sprite", "Noti_Dot", {}, 28.0f, 28.0f, 6);
        noti.setActive(false);
        window.gos_noti.emplace_back(&noti);
    }
    engine::ui::Grid* grid = nullptr;
    window.m_Scroll = engine::Ref<engine::ui::ScrollView>(
        &ScreenParts::AddList(root, "List", {0.0f, -100.0f, 0.0f}, 680.0f, 960.0f, kPanelDepth + 1, 660.0f, 140.0f, 1, &grid));
    // Sorting by name is what puts claimable rows on top, because MissionUICard::Set names its
    // object "0", "1" or "2".
    grid->sorting = engine::ui::Sorting::Alphabetic;
    window.m_Grid = engine::Ref<engine::ui::Grid>(grid);
    window.go_card = MissionUICard::TemplatePath;
    ScreenParts::AddButton(root, "Button_Close", "Popup_Button_Close", {320.0f, 560.0f, 0.0f}, 64.0f, 64.0f,
                           engine::Action<>(&window, &MissionUI::OnClick_Close));
    root.setActive(false);
}

void buildCard(engine::SceneObject& root)
{
    auto& card = root.addComponent<MissionUICard>();
    card.sprite_bg =
        engine::Ref<engine::ui::Sprite>(&WindowParts::AddImage(root, "Bg", "Mission_Frame01", {}, 650.0f, 130.0f, 2));
    card.sprite_reward = engine::Ref<engine::ui::Sprite>(
        &WindowParts::AddImage(root, "Reward", "", {-260.0f, 10.0f, 0.0f}, 80.0f, 80.0f, 3));
    card.label_rewardcount = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_RewardCount", {-260.0f, -40.0f, 0.0f}, 100.0f, 24.0f, 18, 4));
    card.label_name = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_Name", {-20.0f, 30.0f, 0.0f}, 360.0f, 30.0f, 22, 4));
    engine::SceneObject& bar = WindowParts::AddObject(root, "Progress", {-20.0f, -20.0f, 0.0f});
    WindowParts::AddImage(bar, "Back", "Slider_Back", {}, 340.0f, 24.0f, 3);
    engine::ui::Sprite& fore = WindowParts::AddImage(bar, "Fore", "Slider_Fore", {}, 340.0f, 24.0f, 4);
    // The bar's foreground is a filled sprite, drawn in part according to the progress value.
    fore.setType(engine::ui::SpriteType::Filled);
    auto& progress = bar.addComponent<engine::ui::ProgressBar>();
    progress.setForeground(&fore);
    card.pb_progress = engine::Ref<engine::ui::ProgressBar>(&progress);
    card.label_progress =
        engine::Ref<engine::ui::Label>(&WindowParts::AddLabel(bar, "Label_Progress", {}, 300.0f, 24.0f, 18, 5));
    engine::ui::Button& button = ScreenParts::AddButton(root, "Button_Get", "Mission_Frame01_01", {240.0f, 0.0f, 0.0f}, 140.0f, 64.0f,
                                                        engine::Action<>(&card, &MissionUICard::OnClick_GetReward));
    card.sprite_btn = engine::Ref<engine::ui::Sprite>(button.gameObject().getComponent<engine::ui::Sprite>());
    card.label_btn =
        engine::Ref<engine::ui::Label>(&WindowParts::AddLabel(button.gameObject(), "Label", {}, 130.0f, 50.0f, 22, 5));
}

const engine::TemplateRegistration windowRegistration(MissionUI::TemplatePath, &buildWindow);
const engine::TemplateRegistration cardRegistration(MissionUICard::TemplatePath, &buildCard);

std::string Localized(std::string_view key)
{
    return Table_Localization::GetStringOrMissing(key);
}

// Counts one step towards a guide quest; without a current HUD nothing is counted.
void CountQuest(ePurpose purpose)
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(purpose, 1);
    }
}

}  // namespace

MissionUI* MissionUI::Instance()
{
    return ScreenParts::Window<MissionUI>(TemplatePath);
}

void MissionUI::Open()
{
    // Asked before the window is fetched, so a refused press leaves it untouched.
    if (ScreenParts::GuideQuestRefuses(14, 32, GuideQuestToast)) {
        return;
    }
    if (MissionUI* window = Instance()) {
        window->Set();
    }
}

void MissionUI::Set()
{
    ScreenParts::Open(gameObject(), engine::Action<>(this, &MissionUI::OnClick_Close), true);
    SetNoti(0, VoUtil::CanGetDailyMission());
    SetNoti(1, VoUtil::CanGetAchievement());
    // DailyMission outlives closing, so the window reopens on the tab last shown. The handler is
    // called even if that tab is already up, which refreshes its rows.
    if (DailyMission) {
        OnClick_DailyMission();
    } else {
        OnClick_Achievement();
    }
}

void MissionUI::SetNoti(std::size_t index, bool on)
{
    if (index < gos_noti.size() && gos_noti[index]) {
        gos_noti[index]->setActive(on);
    }
}

// Callers count up from zero, so i is at most the current size and a new row lands at index i. The
// result can be null, without a grid or after a failed clone, and callers skip such a row.
MissionUICard* MissionUI::Row(std::size_t i)
{
    if (i >= list_MissionUICard.size()) {
        if (!m_Grid) {
            return nullptr;
        }
        list_MissionUICard.emplace_back(VoUtil::Get_Clone<MissionUICard>(go_card, &m_Grid->transform()));
    }
    return list_MissionUICard[i].get();
}

void MissionUI::OnClick_DailyMission()
{
    // Registers this handler under the daily-mission key, so that the data check can redraw the
    // tab. OnClick_Achievement removes it again.
    if (DataCheckManager* check = DataCheckManager::Instance()) {
        check->Add_RefreshAction(std::string(MyValue::DataCheck_DailyMission),
                                 engine::Action<>(this, &MissionUI::OnClick_DailyMission));
    }
    if (label_remnantTime) {
        label_remnantTime->gameObject().setActive(true);
    }
    DailyMission = true;
    if (label_title) {
        label_title->setText(Localized("DailyMission"));
    }
    if (sprite_daily) {
        sprite_daily->setSpriteName("Mission_Button02_On");
    }
    if (sprite_achievement) {
        sprite_achievement->setSpriteName("Mission_Button01_Off");
    }
    // Must precede the filling: rows left over from a longer list stay hidden, and so does a row
    // whose Set returns early for lack of mission data.
    Initiate();
    if (const Table_DailyMission* table = Table_DailyMission::Instance()) {
        for (std::size_t i = 0; i < table->list_DailyMissionData.size(); ++i) {
            if (MissionUICard* card = Row(i)) {
                card->Set(table->list_DailyMissionData[i]);
            }
        }
    }
    // Follows the loop because the rows get their sorting names in Set.
    Repos();
}

void MissionUI::OnClick_Achievement()
{
    // Checked before anything changes, so a refusal leaves the daily tab, its countdown and its
    // refresh action as they were.
    if (ScreenParts::GuideQuestRefuses(14, 33, AchievementToast)) {
        return;
    }
    // Update stops writing the countdown once DailyMission is false, so the last text is cleared
    // and hidden here.
    if (label_remnantTime) {
        label_remnantTime->setText(std::string());
        label_remnantTime->gameObject().setActive(false);
    }
    if (DataCheckManager* check = DataCheckManager::Instance()) {
        // If the action stayed registered, a refresh would throw the player back to the daily tab.
        check->Del_RefreshAction(std::string(MyValue::DataCheck_DailyMission));
    }
    DailyMission = false;
    if (label_title) {
        label_title->setText(Localized("Achievement"));
    }
    if (sprite_daily) {
        sprite_daily->setSpriteName("Mission_Button02_Off");
    }
    if (sprite_achievement) {
        sprite_achievement->setSpriteName("Mission_Button01_On");
    }
    Initiate();
    if (const Table_Achievement* table = Table_Achievement::Instance()) {
        // These rows mainly supply the purpose; Set looks up the step to show from the account's
        // record.
        const std::vector<const MissionCommon*> rows = table->Get_AchievementDatas(true);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (MissionUICard* card = Row(i)) {
                card->Set(*rows[i]);
            }
        }
    }
    Repos();
}

// Rows are hidden rather than destroyed, so Row can hand them out again for either tab.
void MissionUI::Initiate()
{
    for (const auto& card : list_MissionUICard) {
        if (card) {
            card->gameObject().setActive(false);
        }
    }
}

void MissionUI::Repos()
{
    if (m_Grid) {
        m_Grid->Reposition();
    }
    if (m_Scroll) {
        m_Scroll->ResetPosition();
    }
}

void MissionUI::Update()
{
    if (!DailyMission || !label_remnantTime) {
        return;
    }
    // The account data may not be there yet; the label then keeps its text until a later frame.
    ServerInfo* server = ServerInfo::Instance();
    if (server == nullptr || !server->m_UserInfo || !server->m_UserInfo->Common) {
        return;
    }
    // Measured against server time, so changing the device clock does not shift the countdown.
    label_remnantTime->setText(
        VoUtil::Get_TimeText_HMS(server->m_UserInfo->Common->DailyMissionResetTime - ServerInfo::ServerTime()));
}

void MissionUI::OnClick_Close()
{
    ScreenParts::Close(gameObject(), engine::Action<>(this, &MissionUI::OnClick_Close), true);
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        // One badge on the HUD stands for both tabs, so a claimable row in either keeps it lit.
        hud->SetBadge(InGameUIMgrBase::MissionBadge, VoUtil::CanGetAchievement() || VoUtil::CanGetDailyMission());
    }
}

// ------------------------------------------------------------------------------------------ one row

bool MissionUICard::Full() const
{
    // Reads the bar rather than the counts, so it is meaningful only after Set has written the
    // value. A count of 7 for a target of 10 gives 0.7 and is not full; 10 of 10 gives exactly 1.
    // Without a bar the row can never be claimed.
    return pb_progress && pb_progress->value() >= 1.0f;
}

void MissionUICard::Set(const MissionCommon& _mc)
{
    // Returns before the row is activated, so a row hidden by Initiate stays hidden.
    SC_Mission* missions = ServerInfo::Missions();
    if (missions == nullptr) {
        return;
    }
    gameObject().setActive(true);
    // The step value alone tells the two kinds apart; daily table rows carry DailyStep.
    const bool daily = _mc.Step == Table_DailyMission::DailyStep;
    // A reused row may still point to a record of the other tab. At most one pointer may be set,
    // since OnClick_GetReward picks its branch by testing them.
    m_SC_DailyMission = nullptr;
    m_SC_Achievement = nullptr;
    const MissionCommon* row = &_mc;
    int count = 0;
    if (daily) {
        // Daily records are matched by ID, achievements by purpose. The address is kept, not a
        // copy, so a claim changes the account's own record.
        for (SC_DailyMission& record : missions->DailyMission) {
            if (record.ID == _mc.ID) {
                m_SC_DailyMission = &record;
                count = record.Count;
                break;
            }
        }
    } else {
        for (SC_Achievement& record : missions->Achievement) {
            if (record.Purpose == _mc.Purpose) {
                m_SC_Achievement = &record;
                count = record.Count;
                break;
            }
        }
        if (m_SC_Achievement != nullptr) {
            if (const Table_Achievement* table = Table_Achievement::Instance()) {
                // The record holds the last step claimed, so the row to show is the one after it:
                // at step 3 it is step 4. If the table has no step 4, the finished step 3 is
                // shown, and if that is missing too, the row passed in.
                const MissionCommon* next = table->Get_AchievementData(_mc.Purpose, m_SC_Achievement->Step + 1);
                const MissionCommon* last = table->Get_AchievementData(_mc.Purpose, m_SC_Achievement->Step);
                row = next != nullptr ? next : last != nullptr ? last : row;
            }
        }
    }
    m_MissionCommon = row;
    if (sprite_bg) {
        sprite_bg->setSpriteName(daily ? "Mission_Frame02" : "Mission_Frame01");
    }
    if (sprite_btn) {
        sprite_btn->setSpriteName(daily ? "Mission_Frame02_01" : "Mission_Frame01_01");
    }
    if (sprite_reward) {
        sprite_reward->setSpriteName(VoUtil::Get_eItemSpriteName(row->RewardType, std::string()));
        sprite_reward->MakePixelPerfect();
    }
    if (label_rewardcount) {
        // Appended, not "x" + text: g++ 12 warns wrongly (-Wrestrict) on that form in optimised builds.
        std::string reward = "x";
        reward += std::to_string(row->RewardAmount);
        label_rewardcount->setText(reward);
    }
    if (label_name) {
        // The text key is the purpose's name plus "_Count", and the target is formatted into the
        // localized text. A purpose without a name yields just "_Count".
        const std::string key = std::string(EnumToName(row->Purpose).value_or("")) + "_Count";
        label_name->setText(VoUtil::Format(Localized(key), row->Count));
    }
    if (label_progress) {
        // The count is not capped, so a player who went past the target can see 12/10.
        label_progress->setText(std::to_string(count) + "/" + std::to_string(row->Count));
    }
    if (pb_progress) {
        // A target of zero or less counts as reached, which also avoids dividing by zero.
        pb_progress->setValue(row->Count > 0 ? static_cast<float>(count) / static_cast<float>(row->Count) : 1.0f);
    }
    // An achievement counts as taken only at the top of its ladder. With the record at step 3, a
    // shown step 4 gives 3 >= 4, false; when step 3 itself is shown for want of a next one, 3 >= 3
    // is true.
    const bool taken = daily ? (m_SC_DailyMission != nullptr && m_SC_DailyMission->GetReward)
                             : (m_SC_Achievement != nullptr && m_SC_Achievement->Step >= row->Step);
    const bool recorded = daily ? m_SC_DailyMission != nullptr : m_SC_Achievement != nullptr;
    // The record is required as well, because a row with a zero target is full even when the
    // account has no entry for it.
    if (recorded && Full() && !taken) {
        if (sprite_btn) {
            sprite_btn->setSpriteName("Attendance_Button");
        }
        if (label_btn) {
            label_btn->setText("받기");
        }
        // The new name moves the row when Repos next runs, not at once.
        gameObject().setName("0");
    } else if (taken) {
        if (label_btn) {
            label_btn->setText(Localized("Complete"));
        }
        gameObject().setName("2");
    } else {
        if (label_btn) {
            label_btn->setText(Localized("Proceed"));
        }
        gameObject().setName("1");
    }
}

void MissionUICard::OnClick_GetReward()
{
    // Held in a local because Set, called further down, replaces m_MissionCommon with the next row
    // to show.
    const MissionCommon* row = m_MissionCommon;
    if (row == nullptr || !Full()) {
        return;
    }
    MissionUI* window = Registered<MissionUI>::get();
    if (m_SC_DailyMission != nullptr) {
        // Stops a second press on a row already paid.
        if (m_SC_DailyMission->GetReward) {
            return;
        }
        // A refused grant leaves the mission claimable.
        if (!VoUtil::Add_eItem(row->RewardType, std::string(), static_cast<double>(row->RewardAmount))) {
            return;
        }
        // Marked after the grant and before Set, which reads the flag to show the row as complete.
        m_SC_DailyMission->Set_GetReward(true);
        CountQuest(ePurpose::Tutorial19);
        const Table_DailyMission* table = Table_DailyMission::Instance();
        // Looks the mission up in the table again by ID, keeping the current row if the table or
        // the entry is missing.
        const MissionCommon* shown = row;
        if (table != nullptr) {
            for (const MissionCommon& r : table->list_DailyMissionData) {
                if (r.ID == row->ID) {
                    shown = &r;
                }
            }
        }
        Set(*shown);
        if (window != nullptr) {
            window->SetNoti(0, VoUtil::CanGetDailyMission());
        }
    } else if (m_SC_Achievement != nullptr) {
        // True when the shown step is already claimed, as at the top of the ladder, where the full
        // bar alone would let the press through.
        if (m_SC_Achievement->Step >= row->Step) {
            return;
        }
        // Paid before the step moves on, so a refused grant leaves the achievement claimable.
        if (!VoUtil::Add_eItem(row->RewardType, std::string(), static_cast<double>(row->RewardAmount))) {
            return;
        }
        CountQuest(ePurpose::Tutorial20);
        // Must precede Set, which chooses the row from the record's step: once the record stands
        // at 4, it looks up step 5. The row passed along still supplies the purpose.
        m_SC_Achievement->Set_NextStep();
        Set(*row);
        if (window != nullptr) {
            window->SetNoti(1, VoUtil::CanGetAchievement());
        }
    } else {
        return;
    }
    // Reached only after a reward was paid and its record changed; the refusals above return
    // without queuing a save.
    ServerSaveBase::Add_ServerSave(eServerSave::a6_Mission);
}
