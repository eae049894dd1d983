/*
 * Runs the season pass screen: build lays out the template, Instance clones it when none is
 * registered, and Awake finds the widgets by name and hides the screen until Set opens it. Set
 * takes the end time and the current table row, then makes the cards and pillars on the first
 * opening or redraws them on later ones. While the screen is open, Update turns points into steps
 * through Set_Point and closes the screen through Set_RemainTime once the season is over. The
 * shared state is the account's SC_SeasonPass, which this screen, its cards and the point top-up
 * change; Refresh_UI then brings the widgets back in line.
 */
#include "shop/SeaonPassUI.h"

#include "account/SC_SeasonPass.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/Table_Localization.h"
#include "data/Table_SeasonPass.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/SoundManager.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "shop/SeasonPassCard.h"
#include "shop/SeasonPassPopups.h"
#include "shop/ShopParts.h"

namespace {

using ShopParts::OnClick;

// The order matters: indexes 0 to 2 are the reward tracks and match SeasonPassCard's PassType,
// while 3 and 4 are the pillar columns. build names the grids from this array and Awake finds them
// by the same names, so both follow a change here.
constexpr const char* GridNames[5] = {"Free", "Gold", "Star", "PilarLeft", "PilarRight"};
constexpr float Row = 150.0f;

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(40);
    GrowthParts::AddSprite(root, "Dim", "Dim", {}, 1400.0f, 2800.0f, 0).setTouchable(true);
    GrowthParts::AddLabel(root, "Label_Season", {-200.0f, 560.0f, 0.0f}, 200.0f);
    GrowthParts::AddLabel(root, "Label_RemainTime", {120.0f, 560.0f, 0.0f}, 300.0f);
    GrowthParts::AddLabel(root, "Label_MaxStep", {-280.0f, 480.0f, 0.0f}, 80.0f);
    GrowthParts::AddBar(root, "Slider_Point", {0.0f, 480.0f, 0.0f}, 360.0f, 24.0f);
    GrowthParts::AddLabel(root, "Label_Point", {0.0f, 480.0f, 0.0f}, 200.0f, 6);
    GrowthParts::AddLabel(root, "Label_GoldEffect", {-100.0f, 420.0f, 0.0f}, 120.0f);
    GrowthParts::AddLabel(root, "Label_StarEffect", {100.0f, 420.0f, 0.0f}, 120.0f);
    GrowthParts::AddButton(root, "Button_Charge", "shop_button01", {250.0f, 480.0f, 0.0f}, 120.0f, 50.0f);
    GrowthParts::AddButton(root, "Button_BuyGold", "shop_button01", {-100.0f, 360.0f, 0.0f}, 160.0f, 50.0f);
    GrowthParts::AddButton(root, "Button_BuyStar", "shop_button01", {100.0f, 360.0f, 0.0f}, 160.0f, 50.0f);
    GrowthParts::AddButton(root, "Button_Close", "shop_button02", {0.0f, -580.0f, 0.0f}, 200.0f, 60.0f);
    engine::SceneObject& tracks = GrowthParts::AddObject(root, "Tracks", {0.0f, 280.0f, 0.0f});
    const float x[5] = {-150.0f, 0.0f, 150.0f, -260.0f, 260.0f};
    for (int g = 0; g < 5; ++g) {
        engine::SceneObject& grid = GrowthParts::AddObject(tracks, GridNames[g], {x[g], 0.0f, 0.0f});
        engine::ui::Grid& layout = grid.addComponent<engine::ui::Grid>();
        layout.arrangement = engine::ui::Arrangement::Vertical;
        layout.cellWidth = 150.0f;
        layout.cellHeight = Row;
    }
    for (int b = 0; b < 3; ++b) {
        GrowthParts::AddObject(root, "Bottom" + std::to_string(b + 1), {});
    }
    root.addComponent<SeaonPassUI>();
    // Both popups are built as children of this screen, so a clone of the screen brings them
    // along. Their own Instance methods rely on that.
    SeasonPointCharge::Build(root);
    SeasonBuyPopup::Build(root);
}

const engine::TemplateRegistration registration(SeaonPassUI::TemplatePath, &build);

}  // namespace

SeaonPassUI* SeaonPassUI::Instance()
{
    if (SeaonPassUI* screen = Registered<SeaonPassUI>::get()) {
        return screen;
    }
    return VoUtil::Get_Clone<SeaonPassUI>(TemplatePath);
}

void SeaonPassUI::Awake()
{
    // Registering the clone lets later Instance calls return it instead of cloning the template
    // again.
    Registered<SeaonPassUI>::set(this);
    engine::SceneObject& root = gameObject();
    label_season = GrowthParts::Get<engine::ui::Label>(root, "Label_Season");
    label_remaintime = GrowthParts::Get<engine::ui::Label>(root, "Label_RemainTime");
    label_point = GrowthParts::Get<engine::ui::Label>(root, "Label_Point");
    label_maxstep = GrowthParts::Get<engine::ui::Label>(root, "Label_MaxStep");
    label_goldeffect = GrowthParts::Get<engine::ui::Label>(root, "Label_GoldEffect");
    label_stareffect = GrowthParts::Get<engine::ui::Label>(root, "Label_StarEffect");
    slider_point = GrowthParts::Get<engine::ui::ProgressBar>(root, "Slider_Point");
    for (std::size_t g = 0; g < m_Grids.size(); ++g) {
        m_Grids[g] = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, std::string("Tracks/") + GridNames[g]));
    }
    gos_button = {engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_BuyGold")),
                  engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_BuyStar"))};
    OnClick(root, "Button_Charge", engine::Action<>(this, &SeaonPassUI::OnClick_Charge));
    OnClick(root, "Button_BuyGold", engine::Action<>(this, &SeaonPassUI::OnClick_Buy));
    OnClick(root, "Button_BuyStar", engine::Action<>(this, &SeaonPassUI::OnClick_Buy));
    OnClick(root, "Button_Close", engine::Action<>(this, &SeaonPassUI::OnClick_Close));
    const Table_Localization* texts = Table_Localization::Instance();
    // The pattern is read once and later placed inside a "{0:...}" format; without the
    // localization table the time span format "c" is used.
    remaintimestring = texts != nullptr ? texts->Get_String("RemainTimeSpan") : std::string("c");
    root.setActive(false);
}

SC_SeasonPass* SeaonPassUI::Pass() const
{
    ServerInfo* info = ServerInfo::Instance();
    return info != nullptr && info->m_UserInfo ? info->m_UserInfo->SeasonPass.get() : nullptr;
}

// Without a pass or a season table nothing happens at all: the music, the back key and the
// visibility stay as they were.
void SeaonPassUI::Set()
{
    SC_SeasonPass* pass = Pass();
    const Table_SeasonPass* table = Table_SeasonPass::Instance();
    if (pass == nullptr || table == nullptr) {
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.25f);
    }
    // Sections marked before the screen opened go out now rather than being dropped.
    ServerSaveBase::Send_ServerSave();
    // The screen must be active before Set_RemainTime runs, because Close returns early on an
    // inactive screen. The back key action is also added first, so that closing an ended season
    // straight away has an entry to remove.
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &SeaonPassUI::OnClick_Close));
    // Set_RemainTime compares against this copy, so a new end time in the account's pass takes
    // effect only at the next opening.
    EndTime = pass->SeasonEndTime;
    Set_RemainTime();
    if (!gameObject().activeSelf()) {
        return;  // the season has ended
    }
    m_CurTableData = table->Get_SeasonPassTableData(pass->Step);
    if (label_season) {
        label_season->setText(VoUtil::Format("시즌 {0}", pass->Season));
    }
    if (label_maxstep) {
        label_maxstep->setText(std::to_string(pass->Step));
    }
    // This may already take one step and call Refresh_UI. On the first opening the card lists are
    // still empty then, so that call only updates the buttons, and the cards made below are drawn
    // with the new step.
    Set_Point();
    // The cards are made once. On a later opening they are only redrawn, as making them again
    // would add a second set to the grids.
    if (!dic_SeasonPassCard.empty()) {
        Refresh_UI();
        return;
    }
    const std::vector<SeasonPassTableData>& rows = table->list_SeasonPassTableData;
    // Each table row gives one card per track and one pillar on either side, all under the same
    // "StepN" name. Row index 0 becomes "Step1", whatever its Step value is. The lists keep table
    // order, which Refresh_UI needs to match them by index.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string name = "Step" + std::to_string(i + 1);
        for (int track = 0; track < 3; ++track) {
            if (engine::SceneObject* grid = m_Grids[static_cast<std::size_t>(track)].get()) {
                SeasonPassCard& card = SeasonPassCard::Make(*grid, name);
                card.Set(track, rows[i]);
                dic_SeasonPassCard[track].emplace_back(&card);
            }
        }
        if (engine::SceneObject* left = m_Grids[3].get()) {
            PilarCard& pilar = PilarCard::Make(*left, name);
            pilar.Set(rows[i].Step);
            list_leftpilarcard.emplace_back(&pilar);
        }
        if (engine::SceneObject* right = m_Grids[4].get()) {
            PilarCard& pilar = PilarCard::Make(*right, name);
            pilar.Set(rows[i].Step);
            list_rightpilarcard.emplace_back(&pilar);
        }
    }
    // The layout runs after all children have been added, so each grid is arranged once with its
    // full content.
    for (const auto& grid : m_Grids) {
        if (grid) {
            if (auto* layout = grid->getComponent<engine::ui::Grid>()) {
                layout->Reposition();
            }
        }
    }
    for (int b = 0; b < 3; ++b) {
        if (engine::SceneObject* bottom = GrowthParts::Find(gameObject(), "Bottom" + std::to_string(b + 1))) {
            bottom->transform().setLocalPosition({0.0f, -4635.0f, 0.0f});
        }
    }
    Set_Buttons();
}

void SeaonPassUI::Update()
{
    Set_Point();
    Set_RemainTime();
}

// Redraws the existing cards and pillars from the pass without making new ones. List index i
// stands for table row i, and the double bound stops at the shorter of the two. The claim handler,
// the purchase popup and Set_Point call this after changing what the cards show.
void SeaonPassUI::Refresh_UI()
{
    const Table_SeasonPass* table = Table_SeasonPass::Instance();
    if (table == nullptr) {
        return;
    }
    const std::vector<SeasonPassTableData>& rows = table->list_SeasonPassTableData;
    for (auto& [track, cards] : dic_SeasonPassCard) {
        for (std::size_t i = 0; i < cards.size() && i < rows.size(); ++i) {
            if (cards[i]) {
                cards[i]->Set(track, rows[i]);
            }
        }
    }
    for (auto* list : {&list_leftpilarcard, &list_rightpilarcard}) {
        for (std::size_t i = 0; i < list->size() && i < rows.size(); ++i) {
            if ((*list)[i]) {
                (*list)[i]->Set(rows[i].Step);
            }
        }
    }
    Set_Buttons();
}

// Draws the points and takes at most one step per call, carrying the surplus over. With 250 points
// and a need of 100, this call leaves 150 points and raises Step by one; the next frame tests 150
// against the next row's need.
void SeaonPassUI::Set_Point()
{
    SC_SeasonPass* pass = Pass();
    if (pass == nullptr) {
        return;
    }
    // Past the last row there is no next step: the label reads like "40/0", the bar is full, and
    // the points stay untouched.
    if (m_CurTableData == nullptr) {
        if (label_point) {
            label_point->setText(std::to_string(pass->Point) + "/0");
        }
        if (slider_point) {
            slider_point->setValue(1.0f);
        }
        return;
    }
    const int need = m_CurTableData->Point;
    if (label_point) {
        label_point->setText(std::to_string(pass->Point) + "/" + std::to_string(need));
    }
    // A need of zero or less counts as full, which avoids dividing by zero and makes such a step
    // pass at once.
    const float fill = need <= 0 ? 1.0f : static_cast<float>(pass->Point) / static_cast<float>(need);
    if (slider_point) {
        slider_point->setValue(fill);
    }
    if (fill < 1.0f) {
        return;
    }
    pass->Point -= need;
    pass->Step += 1;
    if (label_maxstep) {
        label_maxstep->setText(std::to_string(pass->Step));
    }
    // The next call has to measure against the new step's row; a null result here switches to the
    // past-the-last-row display.
    if (const Table_SeasonPass* table = Table_SeasonPass::Instance()) {
        m_CurTableData = table->Get_SeasonPassTableData(pass->Step);
    }
    // This only marks the section for saving. It is sent when OnClick_Close runs or, at the latest
    // for this screen, when Set opens it again.
    ServerSaveBase::Add_ServerSave(eServerSave::a10_SeasonPass);
    Refresh_UI();
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Set_SeasonPass();
    }
}

// Shows the time left by the server clock and ends the visit once it is negative; exactly zero
// still counts as running. Set and Update both call this, so an ended season is caught on opening
// as well as during display.
void SeaonPassUI::Set_RemainTime()
{
    const engine::TimeSpan left = EndTime - ServerInfo::ServerTime();
    if (label_remaintime) {
        label_remaintime->setText(VoUtil::Format("{0:" + remaintimestring + "}", left));
    }
    if (left.Ticks() >= 0) {
        return;
    }
    // Claiming a reward counts towards this same quest purpose, so a player who finds the season
    // over still gets the count.
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial21, 1);
    }
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast("시즌이 종료되었습니다.\n나중에 다시 시도해주세요.");
    }
    if (ServerInfo* info = ServerInfo::Instance()) {
        info->Get_NewSeasonPassData();
    }
    Close();
}

// Shows the bonus texts and hides the buy button of an owned pass. Gold alone gives "+10%" and
// "+0%"; with both passes the two labels each read "+20%".
void SeaonPassUI::Set_Buttons()
{
    const SC_SeasonPass* pass = Pass();
    const bool gold = pass != nullptr && pass->BuyGold;
    const bool star = pass != nullptr && pass->BuyStar;
    const char* both = "+20%";
    if (label_goldeffect) {
        label_goldeffect->setText(gold && star ? both : gold ? "+10%" : "+0%");
    }
    if (label_stareffect) {
        label_stareffect->setText(gold && star ? both : star ? "+10%" : "+0%");
    }
    GrowthParts::Show(gos_button[0].get(), !gold);
    GrowthParts::Show(gos_button[1].get(), !star);
}

void SeaonPassUI::OnClick_Charge()
{
    // m_CurTableData may be null past the last step; the popup accepts that and turns its options
    // off.
    if (SeasonPointCharge* popup = SeasonPointCharge::Instance()) {
        popup->Set(m_CurTableData);
    }
}

// Both buy buttons lead here, since the popup lists the gold, star and combined offers together.
void SeaonPassUI::OnClick_Buy()
{
    if (SeasonBuyPopup* popup = SeasonBuyPopup::Instance()) {
        popup->Set();
    }
}

void SeaonPassUI::OnClick_Close()
{
    Close();
    ServerSaveBase::Send_ServerSave();
}

// The active check makes a second call do nothing, so the music level and the back key entry are
// undone once per opening. The volume is set to a fixed 0.5 rather than to the level found on
// opening.
void SeaonPassUI::Close()
{
    if (!gameObject().activeSelf()) {
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}
