/*
 * Shows the attendance calendar and pays one day of its table per server date, either directly or
 * doubled through an advert. Set opens the window, builds or refreshes the day cards and remembers
 * the row of the current AttendanceStep. Both claim buttons end in Check_EnableGetReward, which
 * stamps the date and advances the step, and then in Get_Reward, which pays the remembered row and
 * closes the window. That row has to be taken before the step moves, so Set must run before a
 * claim.
 */
#include "social/AttendanceUI.h"

#include "account/AdManagerBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/Table_Attendance.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "social/ScreenParts.h"

namespace {

constexpr int kPanelDepth = 40;

void buildWindow(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, kPanelDepth, 720.0f, 1100.0f);
    auto& window = root.addComponent<AttendanceUI>();
    // Five columns of 135 span (5 - 1) * 135 = 540 between the outer centres, so a start at -270
    // centres each full line in the window.
    engine::SceneObject& grid = WindowParts::AddObject(root, "Grid", {-270.0f, 420.0f, 0.0f});
    auto& made = grid.addComponent<engine::ui::Grid>();
    made.cellWidth = 135.0f;
    made.cellHeight = 150.0f;
    made.maxPerLine = 5;
    window.m_Grid = engine::Ref<engine::ui::Grid>(&made);
    window.go_card = AttendanceCard::TemplatePath;
    // The order of these two entries matters: Set changes the button pictures by index, 0 for the
    // plain claim and 1 for the advert.
    window.sprites_btn.emplace_back(ScreenParts::AddButton(root, "Button_OK", "Attendance_Button", {-150.0f, -470.0f, 0.0f}, 200.0f,
                                                           72.0f, engine::Action<>(&window, &AttendanceUI::OnClick_OK))
                                        .gameObject()
                                        .getComponent<engine::ui::Sprite>());
    window.sprites_btn.emplace_back(ScreenParts::AddButton(root, "Button_AD", "Attendance_AdIcon_Button", {150.0f, -470.0f, 0.0f}, 200.0f,
                                                           72.0f, engine::Action<>(&window, &AttendanceUI::OnClick_AD))
                                        .gameObject()
                                        .getComponent<engine::ui::Sprite>());
    ScreenParts::AddButton(root, "Button_Close", "Popup_Button_Close", {320.0f, 510.0f, 0.0f}, 64.0f, 64.0f,
                           engine::Action<>(&window, &AttendanceUI::OnClick_Close));
    // The window starts hidden; Set is what brings it up.
    root.setActive(false);
}

// Depths order the layers: the selection at 1 lies behind the frame at 2, then come the item, the
// labels and the check mark at 6 on top. The selection is 129 by 144 against the frame's 125 by
// 140, so a rim of 2 shows on every side.
void buildCard(engine::SceneObject& root)
{
    auto& card = root.addComponent<AttendanceCard>();
    WindowParts::AddImage(root, "Frame", "Card_Frame", {}, 125.0f, 140.0f, 2);
    card.label_day = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_Day", {0.0f, 52.0f, 0.0f}, 110.0f, 28.0f, 20, 4));
    card.sprite_item = engine::Ref<engine::ui::Sprite>(&WindowParts::AddImage(root, "Item", "", {}, 80.0f, 80.0f, 3));
    card.label_amount = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_Amount", {0.0f, -52.0f, 0.0f}, 110.0f, 28.0f, 20, 4));
    engine::SceneObject& select = WindowParts::AddObject(root, "Select", {});
    WindowParts::AddImage(select, "Sprite", "Tab_On", {}, 129.0f, 144.0f, 1);
    card.go_select = engine::Ref<engine::SceneObject>(&select);
    engine::SceneObject& check = WindowParts::AddObject(root, "Check", {});
    WindowParts::AddImage(check, "Sprite", "Check_Mark", {}, 60.0f, 60.0f, 6);
    card.go_check = engine::Ref<engine::SceneObject>(&check);
}

// These constants are constructed at program start and tie each template path to its builder,
// which is how the window and its cards can be created by path.
const engine::TemplateRegistration windowRegistration(AttendanceUI::TemplatePath, &buildWindow);
const engine::TemplateRegistration cardRegistration(AttendanceCard::TemplatePath, &buildCard);

// Searches by the Day value rather than by position, so the rows need no particular order and the
// first match wins. Null means that no table is loaded or that no row has this day.
const AttendanceData* RowOfDay(int day)
{
    const Table_Attendance* table = Table_Attendance::Instance();
    if (table == nullptr) {
        return nullptr;
    }
    for (const AttendanceData& row : table->list_AttendanceData) {
        if (row.Day == day) {
            return &row;
        }
    }
    return nullptr;
}

void CountQuest()
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial01, 1);
    }
}

}  // namespace

AttendanceUI* AttendanceUI::Instance()
{
    return ScreenParts::Window<AttendanceUI>(TemplatePath);
}

void AttendanceUI::Set()
{
    ScreenParts::Open(gameObject(), engine::Action<>(this, &AttendanceUI::OnClick_Close), true);
    const Table_Attendance* table = Table_Attendance::Instance();
    // Cards are cloned only while the list is empty; later openings refresh the existing ones,
    // because the step may have moved since. A failed clone ends the loop, as the others use the
    // same template.
    if (list_card.empty() && table != nullptr && m_Grid) {
        for (std::size_t i = 0; i < table->list_AttendanceData.size(); ++i) {
            AttendanceCard* card = VoUtil::Get_Clone<AttendanceCard>(go_card, &m_Grid->transform());
            if (card == nullptr) {
                break;
            }
            card->gameObject().setName("Day_" + std::to_string(i + 1));
            card->Set(table->list_AttendanceData[i]);
            list_card.emplace_back(card);
        }
        m_Grid->Reposition();
    } else {
        for (const auto& card : list_card) {
            if (card) {
                card->Set();
            }
        }
    }
    const SC_Common* common = ServerInfo::Common();
    // Holds the row for the whole opening. With step 5 this is day 5; the claim raises the step to
    // 6, yet Get_Reward still pays day 5.
    m_AttendanceData = common != nullptr ? RowOfDay(common->AttendanceStep) : nullptr;
    // The pictures only show the state. The buttons stay clickable, and the claim methods check
    // again for themselves.
    const bool can = CanGetReward();
    if (!sprites_btn.empty() && sprites_btn[0]) {
        sprites_btn[0]->setSpriteName(can ? "Attendance_Button" : "Attendance_Button_Off");
    }
    if (sprites_btn.size() > 1 && sprites_btn[1]) {
        sprites_btn[1]->setSpriteName(can ? "Attendance_AdIcon_Button" : "Attendance_Button_Off");
    }
}

// Compares calendar dates, not elapsed hours: a claim at 23:50 allows the next one at 00:10, while
// one at 00:10 blocks the rest of that day.
bool AttendanceUI::CanGetReward() const
{
    const SC_Common* common = ServerInfo::Common();
    // Past the table's last day every day is claimed: nothing is left to pay.
    if (common == nullptr || RowOfDay(common->AttendanceStep) == nullptr) {
        return false;
    }
    // Whole dates: the same day of another year is another day.
    return common->AttendanceTime.Date() != ServerInfo::ServerTime().Date();
}

bool AttendanceUI::Check_EnableGetReward()
{
    if (!CanGetReward()) {
        return false;
    }
    // Not null here, since CanGetReward has already refused a missing Common.
    SC_Common* common = ServerInfo::Common();
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    common->AttendanceTime = ServerInfo::ServerTime();
    common->AttendanceStep += 1;
    return true;
}

void AttendanceUI::OnClick_OK()
{
    CountQuest();
    if (Check_EnableGetReward()) {
        Get_Reward(false);
    }
}

void AttendanceUI::OnClick_AD()
{
    if (!CanGetReward()) {
        return;
    }
    // The day is used up in the advert's reward: an advert that never pays leaves the day open.
    if (AdManagerBase* ads = AdManagerBase::Current()) {
        ads->Show_Ad(engine::Action<>(this, &AttendanceUI::Get_ADReward));
    }
}

// Checks again because time has passed since the tap. If the day was claimed meanwhile, the date
// is already stamped and nothing is paid a second time.
void AttendanceUI::Get_ADReward()
{
    if (Check_EnableGetReward()) {
        Get_Reward(true);
    }
}

void AttendanceUI::Get_Reward(bool _ad)
{
    CountQuest();
    if (m_AttendanceData != nullptr) {
        // An Amount of 50 pays 50 directly and 100 after an advert. The toast below casts the
        // result to a whole number so that no decimals show.
        const double amount = static_cast<double>(m_AttendanceData->Amount) * (_ad ? 2.0 : 1.0);
        if (m_AttendanceData->Goods == eItem::Diamond) {
            ScreenParts::Toast(VoUtil::Format("다이아몬드 {0}개를 받았습니다.", static_cast<std::uint64_t>(amount)));
        }
        VoUtil::Add_eItem(m_AttendanceData->Goods, m_AttendanceData->ID, amount);
    }
    OnClick_Close();
}

void AttendanceUI::OnClick_Close()
{
    ScreenParts::Close(gameObject(), engine::Action<>(this, &AttendanceUI::OnClick_Close), true);
}

// ------------------------------------------------------------------------------------------ one day

void AttendanceCard::Set(const AttendanceData& _ad)
{
    // Only the address is kept, so the row must outlive the card. Set in AttendanceUI passes rows
    // from the table's own list.
    m_AttendanceData = &_ad;
    Set();
}

void AttendanceCard::Set()
{
    if (m_AttendanceData == nullptr) {
        return;
    }
    const AttendanceData& row = *m_AttendanceData;
    if (label_day) {
        label_day->setText(std::to_string(row.Day));
    }
    if (label_amount) {
        label_amount->setText(std::to_string(row.Amount));
        label_amount->setColor(row.Amount >= 1000 ? engine::Color::yellow() : engine::Color::white());
    }
    if (sprite_item) {
        sprite_item->setSpriteName(VoUtil::Get_eItemSpriteName(row.Goods, row.ID));
        sprite_item->MakePixelPerfect();
        // Position and scale go back to neutral first because the same card is drawn again on
        // later openings. The weapon and hero adjustments must follow, and the hero's fixed size
        // must also come after MakePixelPerfect, which would otherwise replace it.
        sprite_item->transform().setLocalPosition({});
        sprite_item->transform().setLocalScale(engine::Vector3::one());
        if (row.Goods == eItem::Weapon) {
            sprite_item->transform().setLocalPosition({0.0f, 13.0f, 0.0f});
            sprite_item->transform().setLocalScale({0.45f, 0.45f, 1.0f});
        } else if (row.Goods == eItem::Hero) {
            sprite_item->setDimensions(150.0f, 150.0f);
            sprite_item->transform().setLocalPosition({0.0f, 14.5f, 0.0f});
        }
    }
    const SC_Common* common = ServerInfo::Common();
    const int step = common != nullptr ? common->AttendanceStep : 0;
    if (go_select) {
        // With step 4, day 4 is highlighted, days 1 to 3 are ticked and later days show neither.
        // Since a claim advances the step, the highlight then stands on the next day's reward.
        // Without a Common the step is 0, and days from 1 up stay unmarked.
        go_select->setActive(row.Day == step);
    }
    if (go_check) {
        go_check->setActive(row.Day < step);
    }
}
