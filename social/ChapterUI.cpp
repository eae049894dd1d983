/*
 * Builds the chapter window, its repeat buttons and its block cards as templates, then runs them
 * as one screen. Opening it makes the buttons and cards once, selects a repeat and refreshes the
 * cards, which compare their table rows with the progress in SC_Common. A card's stage button
 * opens the popup with Go_Stage as callback, and the stage pressed comes back through it to move
 * play and close the window. The selected button is state shared by the window and the cards, so
 * it must be replaced before the cards refresh.
 */
#include "social/ChapterUI.h"

#include "account/ObtainCardBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/ChapterTableData.h"
#include "data/MyValue.h"
#include "data/ObtainItem.h"
#include "data/Table_Chapter.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "framework/WorldStatic.h"
#include "social/ScreenParts.h"

namespace {

constexpr int kPanelDepth = 40;
constexpr int kGuideFrom = 14;
constexpr int kGuideTo = 44;

// Gives a pointer into the table's own vector, so it holds only while that vector stays unchanged.
// A missing table or an index outside it, such as a card's initial -1, gives null.
const ChapterTableData* Row(int index)
{
    const Table_Chapter* table = Table_Chapter::Instance();
    if (table == nullptr || index < 0 || index >= static_cast<int>(table->list_ChapterTableData.size())) {
        return nullptr;
    }
    return &table->list_ChapterTableData[static_cast<std::size_t>(index)];
}

void buildWindow(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, kPanelDepth, 720.0f, 1280.0f);
    auto& window = root.addComponent<ChapterUI>();
    engine::ui::Grid* repeats = nullptr;
    engine::ui::Grid* cards = nullptr;
    window.ScollViews.emplace_back(
        &ScreenParts::AddList(root, "Repeats", {0.0f, 480.0f, 0.0f}, 700.0f, 220.0f, kPanelDepth + 1, 136.0f, 52.0f, 5, &repeats));
    window.ScollViews.emplace_back(
        &ScreenParts::AddList(root, "Cards", {0.0f, -120.0f, 0.0f}, 700.0f, 900.0f, kPanelDepth + 2, 230.0f, 176.0f, 3, &cards));
    // Slot 0 must be the repeat grid and slot 1 the card grid: Set clones buttons into Grids[0]
    // and Set_CardUI clones cards into Grids[1]. gos_card follows the same order.
    window.Grids.emplace_back(repeats);
    window.Grids.emplace_back(cards);
    window.gos_card = {ChapterBtnCard::TemplatePath, ChapterUICard::TemplatePath};
    ScreenParts::AddButton(root, "Button_Close", "Popup_Button_Close", {320.0f, 610.0f, 0.0f}, 64.0f, 64.0f,
                           engine::Action<>(&window, &ChapterUI::OnClick_Close));

    engine::SceneObject& popup = WindowParts::AddObject(root, "StageSelectPopup", {});
    popup.addComponent<engine::ui::Panel>().setDepth(kPanelDepth + 10);
    WindowParts::AddSprite(popup, "Popup_Frame", 620.0f, 300.0f, 1).setTouchable(true);
    window.go_StageSelectPopup = engine::Ref<engine::SceneObject>(&popup);
    window.label_ChapterName = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(popup, "Label_Name", {0.0f, 100.0f, 0.0f}, 500.0f, 50.0f, 30, 4));
    // The names are data: OnClick_Stage parses them back into numbers, so a button whose name is
    // no number does nothing. They stand 120 apart, from -240 for "1" to 240 for "5".
    static const char* const kNames[] = {"1", "2", "3", "4", "5"};
    for (int k = 0; k < 5; ++k) {
        engine::ui::Button& button = ScreenParts::AddButton(popup, kNames[k], "ch_hero_button02_on",
                                                            {-240.0f + 120.0f * static_cast<float>(k), -20.0f, 0.0f}, 100.0f,
                                                            80.0f, {});
        engine::SceneObject* object = &button.gameObject();
        ChapterUI* owner = &window;
        const engine::Ref<engine::SceneObject> ref(object);
        button.setOnClick(engine::Action<>([owner, ref] {
            if (ref) {
                owner->OnClick_Stage(*ref.get());
            }
        }));
        window.sprites_stage.emplace_back(button.gameObject().getComponent<engine::ui::Sprite>());
        window.labels_stage.emplace_back(&WindowParts::AddLabel(button.gameObject(), "Label", {}, 90.0f, 60.0f, 28, 5));
    }
    popup.setActive(false);
    root.setActive(false);
}

void buildButton(engine::SceneObject& root)
{
    auto& card = root.addComponent<ChapterBtnCard>();
    WindowParts::AddSprite(root, "ch_hero_button02_off", 130.0f, 48.0f, 3);
    root.addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&card, &ChapterBtnCard::OnClick_This));
    // On goes in first, so go_onoff[0] is the selected look and go_onoff[1] the other, which
    // Select_This and DeSelect_This rely on. The second letter tells the two names apart: 'n' in
    // On, 'f' in Off.
    for (const char* look : {"On", "Off"}) {
        engine::SceneObject& object = WindowParts::AddObject(root, look, {});
        WindowParts::AddImage(object, "Sprite", look[1] == 'n' ? "ch_hero_button02_on" : "ch_hero_button02_off", {},
                              126.0f, 44.0f, 4);
        card.labels_repeat.emplace_back(&WindowParts::AddLabel(object, "Label", {}, 120.0f, 40.0f, 22, 5));
        card.go_onoff.emplace_back(&object);
    }
    engine::SceneObject& lock = WindowParts::AddObject(root, "Lock", {});
    WindowParts::AddImage(lock, "Sprite", "Social_Lock", {}, 40.0f, 40.0f, 6);
    card.go_lock = engine::Ref<engine::SceneObject>(&lock);
}

void buildCard(engine::SceneObject& root)
{
    auto& card = root.addComponent<ChapterUICard>();
    card.sprite_bg = engine::Ref<engine::ui::Sprite>(
        &WindowParts::AddImage(root, "Bg", "Expedition_TimeAttack_Frame01", {}, 224.0f, 170.0f, 3));
    card.sprite_icon = engine::Ref<engine::ui::Sprite>(
        &WindowParts::AddImage(root, "Icon", "", {-70.0f, 30.0f, 0.0f}, 70.0f, 70.0f, 4));
    card.label_name = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_Name", {30.0f, 60.0f, 0.0f}, 150.0f, 30.0f, 20, 4));
    card.label_stage = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_Stage", {30.0f, 30.0f, 0.0f}, 150.0f, 30.0f, 18, 4));
    engine::SceneObject& reward = WindowParts::AddObject(root, "Reward", {-70.0f, -40.0f, 0.0f});
    reward.addComponent<ObtainCardBase>();
    WindowParts::AddImage(reward, "Icon", "", {}, 60.0f, 60.0f, 5);
    WindowParts::AddLabel(reward, "Label_Amount", {0.0f, -30.0f, 0.0f}, 80.0f, 24.0f, 18, 6);
    card.m_ObtainCard = engine::Ref<engine::SceneObject>(&reward);
    card.go_repeat = engine::Ref<engine::SceneObject>(&ScreenParts::AddButton(root, "Button_Stage", "ch_hero_button02_on", {67.0f, -51.0f, 0.0f}, 80.0f, 44.0f,
                                                                             engine::Action<>(&card, &ChapterUICard::OnClick_Recycle)).gameObject());
    card.go_Get = engine::Ref<engine::SceneObject>(&ScreenParts::AddButton(root, "Button_Get", "Attendance_Button", {30.0f, -10.0f, 0.0f}, 90.0f, 40.0f,
                                                                          engine::Action<>(&card, &ChapterUICard::OnClick_Reward)).gameObject());
    engine::SceneObject& check = WindowParts::AddObject(root, "RewardCheck", {30.0f, -10.0f, 0.0f});
    WindowParts::AddImage(check, "Sprite", "Check_Mark", {}, 40.0f, 40.0f, 7);
    card.go_rewardcheck = engine::Ref<engine::SceneObject>(&check);
    engine::SceneObject& play = WindowParts::AddObject(root, "Play", {-90.0f, 70.0f, 0.0f});
    WindowParts::AddImage(play, "Sprite", "Social_Play", {}, 36.0f, 36.0f, 7);
    card.go_Play = engine::Ref<engine::SceneObject>(&play);
    engine::SceneObject& gray = WindowParts::AddObject(root, "Gray", {});
    WindowParts::AddImage(gray, "Sprite", "Dim", {}, 224.0f, 170.0f, 8);
    card.go_gray = engine::Ref<engine::SceneObject>(&gray);
    engine::SceneObject& lock = WindowParts::AddObject(root, "Lock", {});
    WindowParts::AddImage(lock, "Sprite", "Social_Lock", {}, 50.0f, 50.0f, 9);
    card.go_lock = engine::Ref<engine::SceneObject>(&lock);
}

const engine::TemplateRegistration windowRegistration(ChapterUI::TemplatePath, &buildWindow);
const engine::TemplateRegistration buttonRegistration(ChapterBtnCard::TemplatePath, &buildButton);
const engine::TemplateRegistration cardRegistration(ChapterUICard::TemplatePath, &buildCard);

void Show(const engine::Ref<engine::SceneObject>& object, bool show)
{
    if (object) {
        object->setActive(show);
    }
}

}  // namespace

engine::Ref<ChapterBtnCard>& ChapterUI::SelectButton()
{
    static WorldStatic<engine::Ref<ChapterBtnCard>> selected;
    return selected.get();
}

ChapterUI* ChapterUI::Instance()
{
    return ScreenParts::Window<ChapterUI>(TemplatePath);
}

void ChapterUI::Open()
{
    if (ScreenParts::GuideQuestRefuses(kGuideFrom, kGuideTo, GuideQuestToast)) {
        return;
    }
    if (ChapterUI* window = Instance()) {
        window->Set();
    }
}

// Works in a fixed order: the buttons are made if there are none, each is reset to the unselected
// look, one is selected again, the grid is laid out, and the cards follow.
void ChapterUI::Set()
{
    ScreenParts::Open(gameObject(), engine::Action<>(this, &ChapterUI::OnClick_Close), true);
    Show(go_StageSelectPopup, false);
    if (list_ChapterBtnCard.empty() && !Grids.empty() && Grids[0]) {
        for (int i = 0; i < MyValue::MaxRepeat; ++i) {
            list_ChapterBtnCard.emplace_back(VoUtil::Get_Clone<ChapterBtnCard>(gos_card[0], &Grids[0]->transform()));
        }
    }
    for (std::size_t i = 0; i < list_ChapterBtnCard.size(); ++i) {
        if (ChapterBtnCard* button = list_ChapterBtnCard[i].get()) {
            button->gameObject().setName("Repeat_" + std::to_string(i + 1));
            button->Set(static_cast<int>(i) + 1);
        }
    }
    ChapterBtnCard* select = SelectButton().get();
    // Without a remembered button the furthest repeat is taken: MaxRepeat 3 gives index 2, the
    // button for repeat 3. A MaxRepeat outside the list selects nothing, and the cards then fall
    // back to repeat 1.
    if (select == nullptr) {
        const SC_Common* common = ServerInfo::Common();
        const int index = (common != nullptr ? common->MaxRepeat : 1) - 1;
        if (index >= 0 && index < static_cast<int>(list_ChapterBtnCard.size())) {
            select = list_ChapterBtnCard[static_cast<std::size_t>(index)].get();
        }
    }
    if (select != nullptr) {
        // Goes through the click handler so that a locked button is refused. Without server data
        // every button is locked, so index 0 is tried and turned away.
        select->OnClick_This();
    }
    if (!Grids.empty() && Grids[0]) {
        Grids[0]->Reposition();
    }
    if (!ScollViews.empty() && ScollViews[0]) {
        ScollViews[0]->ResetPosition();
    }
    // A successful selection has already refreshed the cards; this call covers the openings where
    // none took place.
    Set_CardUI();
}

// Makes one card per table row, then sets each from the row with the same index. Nothing happens
// without the table or the second grid, and a later call tries again as long as the list is empty.
void ChapterUI::Set_CardUI()
{
    const Table_Chapter* table = Table_Chapter::Instance();
    if (table == nullptr || Grids.size() < 2 || !Grids[1]) {
        return;
    }
    if (list_ChapterUICard.empty()) {
        for (std::size_t i = 0; i < table->list_ChapterTableData.size(); ++i) {
            ChapterUICard* card = VoUtil::Get_Clone<ChapterUICard>(gos_card[1], &Grids[1]->transform());
            if (card != nullptr) {
                card->gameObject().setName("Card_" + std::to_string(i));
            }
            // A failed clone is stored as an empty entry. Dropping it would shift the later cards,
            // and each would then show the row before its own.
            list_ChapterUICard.emplace_back(card);
        }
    }
    for (std::size_t i = 0; i < list_ChapterUICard.size(); ++i) {
        if (ChapterUICard* card = list_ChapterUICard[i].get()) {
            card->Set(static_cast<int>(i));
        }
    }
    Grids[1]->Reposition();
}

// Fills the buttons from the first stage upward and keeps the limit and the callback for the press
// that follows. With _firststage 6 and _maxstage 8 the labels read 6 to 10, and 9 and 10 get the
// off look but can still be pressed; OnClick_Stage turns them away.
void ChapterUI::Show_StageSelect(const std::string& _chaptername, int _firststage, int _maxstage,
                                 engine::Action<int> _act_gostage)
{
    if (label_ChapterName) {
        label_ChapterName->setText(_chaptername);
    }
    FirstStage = _firststage;
    MaxStage = _maxstage;
    m_act_gostage = std::move(_act_gostage);
    Show(go_StageSelectPopup, true);
    for (std::size_t k = 0; k < sprites_stage.size(); ++k) {
        const int stage = FirstStage + static_cast<int>(k);
        if (k < labels_stage.size() && labels_stage[k]) {
            labels_stage[k]->setText(std::to_string(stage));
        }
        if (sprites_stage[k]) {
            sprites_stage[k]->setSpriteName(stage > MaxStage ? "ch_hero_button02_off" : "ch_hero_button02_on");
        }
    }
}

// Turns the button's name back into a stage: with FirstStage 6, button "3" means 6 + 3 - 1 = 8. A
// name that does not parse, or whose number does not fit an int, is ignored.
void ChapterUI::OnClick_Stage(engine::SceneObject& button)
{
    int k = 0;
    try {
        k = std::stoi(button.name());
    } catch (const std::exception&) {
        return;
    }
    const int stage = FirstStage + k - 1;
    if (stage > MaxStage) {
        return;
    }
    // The popup must be hidden before the callback runs. Go_Stage ends in OnClick_Close, which
    // would otherwise only hide the popup and leave the window open.
    Show(go_StageSelectPopup, false);
    if (m_act_gostage) {
        m_act_gostage(stage);
    }
}

void ChapterUI::OnClick_Close()
{
    if (go_StageSelectPopup && go_StageSelectPopup->activeSelf()) {
        go_StageSelectPopup->setActive(false);
        return;
    }
    ScreenParts::Close(gameObject(), engine::Action<>(this, &ChapterUI::OnClick_Close), true);
}

// ------------------------------------------------------------------------------------------ repeat buttons

void ChapterBtnCard::Set(int repeat)
{
    Repeat = repeat;
    for (const auto& label : labels_repeat) {
        if (label) {
            label->setText(std::to_string(repeat) + "회차");
        }
    }
    // Missing server data counts as 0, which locks every repeat. With MaxRepeat 2, buttons 1 and 2
    // are open and button 3 is locked.
    const SC_Common* common = ServerInfo::Common();
    const int maxRepeat = common != nullptr ? common->MaxRepeat : 0;
    Active = maxRepeat >= repeat;
    Show(go_lock, maxRepeat < repeat);
    DeSelect_This();
}

void ChapterBtnCard::DeSelect_This()
{
    for (std::size_t i = 0; i < go_onoff.size(); ++i) {
        Show(go_onoff[i], i == 1);
    }
}

void ChapterBtnCard::Select_This()
{
    engine::Ref<ChapterBtnCard>& selected = ChapterUI::SelectButton();
    if (ChapterBtnCard* before = selected.get()) {
        before->DeSelect_This();
    }
    // Stored before the cards refresh, since each card asks SelectedRepeat for the repeat to show;
    // the other way round they would still show the old one.
    selected = engine::Ref<ChapterBtnCard>(this);
    if (ChapterUI* window = Registered<ChapterUI>::get()) {
        window->Set_CardUI();
    }
    // Done after the old button was switched off, so selecting the same button twice leaves it in
    // the selected look.
    for (std::size_t i = 0; i < go_onoff.size(); ++i) {
        Show(go_onoff[i], i == 0);
    }
}

void ChapterBtnCard::OnClick_This()
{
    if (go_lock && go_lock->activeSelf()) {
        return;
    }
    Select_This();
}

// ------------------------------------------------------------------------------------------ block cards

int ChapterUICard::SelectedRepeat()
{
    const ChapterBtnCard* selected = ChapterUI::SelectButton().get();
    return selected != nullptr ? selected->Repeat : 1;
}

// Compares the card's row with the furthest place reached, the current place and the claim record,
// all for the selected repeat R. GetUI and the check mark are left behind for OnClick_Reward to
// test. When the row or the server data is missing, the card keeps its former look.
void ChapterUICard::Set(int _row)
{
    m_iRow = _row;
    const ChapterTableData* row = Row(_row);
    const SC_Common* common = ServerInfo::Common();
    ServerInfo* server = ServerInfo::Instance();
    if (row == nullptr || common == nullptr || server == nullptr || !server->m_UserInfo) {
        return;
    }
    gameObject().setActive(true);
    const int R = SelectedRepeat();
    const int MR = common->MaxRepeat;
    const int MC = common->MaxChapter;
    const int MS = common->MaxStage;
    const int C = row->Chapter;
    const int E = row->StageMax;
    // The furthest place is compared in the order repeat, chapter, stage. GetUI needs it past the
    // block's last stage, ActiveUI only at its first. In the furthest repeat and chapter with
    // MaxStage 10, the block ending at 10 is active (10 > 5) but not yet claimable (10 > 10
    // fails), while the block ending at 5 is both.
    GetUI = R < MR || (R == MR && (MC > C || (MC == C && MS > E)));
    ActiveUI = R < MR || (R == MR && (MC > C || (MC == C && MS > E - 5)));

    if (sprite_bg) {
        sprite_bg->setSpriteName(ActiveUI ? "Expedition_TimeAttack_Frame01" : "Expedition_TimeAttack_Frame01_Off");
    }
    if (sprite_icon) {
        sprite_icon->setSpriteName(row->Icon);
    }
    if (label_name) {
        label_name->setText(Get_ChapterName());
    }
    const ChapterTableData::Reward reward = row->Get_RepeatReward(R);
    if (m_ObtainCard) {
        if (auto* card = m_ObtainCard->getComponent<ObtainCardBase>()) {
            card->Set(ObtainItem{reward.Type, std::string(), static_cast<double>(reward.Amount)});
        }
    }
    if (label_stage) {
        label_stage->setText("스테이지 " + std::to_string(E - 4) + " ~ " + std::to_string(E));
    }
    Show(go_lock, !ActiveUI);
    Show(go_gray, !ActiveUI);
    // Marks the block that holds the current place. For E = 10 the test accepts stages 6 to 10,
    // and the chapter and the repeat must match as well, so viewing another repeat shows no mark.
    const bool playing = common->Chapter == C && common->Repeat == R && E - 5 < common->Stage && common->Stage <= E;
    Show(go_Play, playing);
    if (go_repeat) {
        // Two places inside the card's frame, one per state.
        go_repeat->transform().setLocalPosition(playing ? engine::Vector3(67.0f, -38.0f, 0.0f) : engine::Vector3(67.0f, -51.0f, 0.0f));
        go_repeat->setActive(ActiveUI);
    }
    // The outcomes exclude each other: claimed shows the check mark, unclaimed and completed shows
    // the claim button, unclaimed and unfinished shows neither.
    const bool claimed = !server->m_UserInfo->CanGetChapterReward(R, C, E);
    Show(go_rewardcheck, claimed);
    Show(go_Get, !claimed && GetUI);
}

// Joins the chapter's name with the block's number inside the chapter: chapter 2 with first stage
// 6 gives the second name followed by 2. Chapters outside 1 to 5 are turned away before the array
// is indexed.
std::string ChapterUICard::Get_ChapterName() const
{
    static const char* const kNames[5] = {"신록의 산", "혼탁한 사막", "고대 도시", "고대인의 묘지", "눈 내리는 하늘섬"};
    const ChapterTableData* row = Row(m_iRow);
    if (row == nullptr || row->Chapter < 1 || row->Chapter > 5) {
        return std::string();
    }
    const int first = row->Get_FirstStage();
    const int block = first == 1 ? 1 : first == 6 ? 2 : first == 11 ? 3 : 0;
    if (block == 0) {
        return std::string();
    }
    return std::string(kNames[row->Chapter - 1]) + " " + std::to_string(block);
}

int ChapterUICard::Get_Stage() const
{
    const ChapterTableData* row = Row(m_iRow);
    return row != nullptr ? row->Get_FirstStage() : 0;
}

void ChapterUICard::OnClick_Reward()
{
    const ChapterTableData* row = Row(m_iRow);
    ServerInfo* server = ServerInfo::Instance();
    if (row == nullptr || server == nullptr || !server->m_UserInfo) {
        return;
    }
    if ((go_rewardcheck && go_rewardcheck->activeSelf()) || !GetUI) {
        return;
    }
    const int R = SelectedRepeat();
    // The record decides, not the mark: a stale card never pays twice.
    if (!server->m_UserInfo->CanGetChapterReward(R, row->Chapter, row->StageMax)) {
        return;
    }
    // Counted only after all the checks, so a refused press adds nothing to the quest. A missing
    // HUD skips the count but not the reward.
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial31, 1);
    }
    const ChapterTableData::Reward reward = row->Get_RepeatReward(R);
    VoUtil::Add_eItem(reward.Type, std::string(), static_cast<double>(reward.Amount));
    Show(go_rewardcheck, true);
    // Must come before the redraw: Set_CardUI asks CanGetChapterReward again, and without the
    // record it would clear the check mark and bring the claim button back.
    server->m_UserInfo->Set_ChapterReward(R, row->Chapter, row->StageMax);
    if (ChapterUI* window = Registered<ChapterUI>::get()) {
        window->Set_CardUI();
    }
    Show(go_Get, false);
}

void ChapterUICard::OnClick_Recycle()
{
    const ChapterTableData* row = Row(m_iRow);
    const SC_Common* common = ServerInfo::Common();
    ChapterUI* window = Registered<ChapterUI>::get();
    if (row == nullptr || common == nullptr || window == nullptr) {
        return;
    }
    const int R = SelectedRepeat();
    // Only the furthest chapter of the furthest repeat is cut at MaxStage; with MaxStage 8, the
    // block 6 to 10 offers 6, 7 and 8. Elsewhere the limit is the whole chapter. A chapter beyond
    // MaxChapter would get that limit too, so this relies on Set hiding the button on blocks not
    // yet reached.
    const int highest = (R == common->MaxRepeat && row->Chapter == common->MaxChapter) ? common->MaxStage
                                                                                       : MyValue::StagePerChapter;
    window->Show_StageSelect(Get_ChapterName(), Get_Stage(), highest, engine::Action<int>(this, &ChapterUICard::Go_Stage));
}

void ChapterUICard::Go_Stage(int stage)
{
    const ChapterTableData* row = Row(m_iRow);
    SC_Common* common = ServerInfo::Common();
    if (row == nullptr || common == nullptr) {
        return;
    }
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (driver != nullptr) {
        for (PCActorBase* hero : driver->GetPcList(false)) {
            if (auto* pc = dynamic_cast<PCActor*>(hero)) {
                pc->MaxHp();
            }
        }
        driver->ResetJoinHeroes();
    }
    common->Repeat = SelectedRepeat();
    common->Stage = stage;
    // The new place is saved: a restart comes back where the player jumped to.
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    // common->Chapter still holds the chapter being left, so it is compared before it is
    // overwritten. Staying in the chapter hands the waves the number before the chosen stage
    // (stage 8 sets 7) and changes no map; another chapter goes through Go_Map.
    if (row->Chapter == common->Chapter) {
        if (MonsterInfo* waves = MonsterInfo::Instance()) {
            waves->m_iNextStage = stage - 1;
            waves->CheatGoState();
        }
    } else {
        common->Chapter = row->Chapter;
        if (driver != nullptr) {
            driver->Go_Map(row->Chapter);
        }
    }
    // OnClick_Stage has already hidden the popup, so this one call closes the window itself.
    if (ChapterUI* window = Registered<ChapterUI>::get()) {
        window->OnClick_Close();
    }
}
