/*
 * Drives the in-game HUD: it copies account and battle state into widgets, lends out pooled damage
 * labels and HP bars, and turns button presses into screens, menu tabs and calls on the scene
 * driver. Awake shifts the top block and fills the currency, quest, season-pass and badge widgets;
 * Start then clones the portraits and skill buttons, so portrait updates have no effect before it.
 * Account data comes from ServerInfo and party data from MainToIngame, and both may be absent, in
 * which case most widgets keep what they showed. The side modes hide the main panels through
 * MainUI(false), and GoMainUI undoes all of them together.
 */
#include "play/InGameUIMgr.h"

#include "account/ChatManagerBase.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/PCPrefabBase.h"
#include "data/Table_Player.h"
#include "data/MyValue.h"
#include "data/Table_Shop.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Device.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/OptionManagerBase.h"
#include "framework/PowerSaving.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "combat/actions/UIJoystick.h"
#include "play/GoldAttackMgr.h"
#include "play/HPSlider.h"
#include "play/InGameMenu.h"
#include "play/MainToIngame.h"
#include "play/StageBanners.h"
#include "play/TimeAttackMgr.h"

namespace {

// An unbound or destroyed object is skipped, so callers can switch optional widgets without
// checking them first.
void Show(const engine::Ref<engine::SceneObject>& object, bool show)
{
    if (engine::SceneObject* o = object.get()) {
        o->setActive(show);
    }
}

// Has the same null rule as Show: with no label the text is dropped.
void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (engine::ui::Label* l = label.get()) {
        l->setText(text);
    }
}

}  // namespace

// ToggleBoss and ShowBossInfo pick the row as curMap - 1 and use iStage itself as the column, so
// stage value 0 reads the first name and 14 the last. Rows five and six hold the same names, so
// maps 5 and 6 show the same bosses.
const std::array<std::array<const char*, 15>, 6> InGameUIMgr::m_arrTestBossName = {{
    {"거대한 녹색슬라임", "겁쟁이 막내 찍찍이", "겁쟁이 둘째 찍찍이", "흥분한 고블린", "소심쟁이 토순이",
     "거대한 그린슬라임", "침착한 활 고블린", "침착한 고블린", "냉정한 올빼미", "명사수 고블린",
     "겁쟁이 첫째 찍찍이", "냉철한 올올이", "왕도끼 고블린", "끈끈한 슬라임", "숲대장 고블린"},
    {"작은 거인 리자드", "사막의 킹코브라", "거대한 거미", "악마의 선인장", "사막의 주술사", "거대 도마뱀",
     "거대 전갈", "악마의 선인장", "사막의 전사", "사막의 활잡이", "거대한 거미", "미라활잡이",
     "거대한 독전갈", "거대한 코브라", "사막의 대장"},
    {"피라미드 문지기", "거대한 풍뎅이", "막내 회색미이라", "거대 황금 거미", "둘째 붉은미이라",
     "황금 악마상자", "영롱한 황금풍뎅이", "첫째 푸른미이라", "피라이드 주술사", "피라미드 수문장",
     "피라미드 저격수", "피라미드 바람술사", "거대 황금풍뎅이", "쌍둥이 푸른미이라", "피라미드 대장"},
    {"해골 대장", "몽둥이 좀비", "활잡이 해골", "해골 전사", "활맞은 좀비", "철퇴들은 해골", "명사수 해골",
     "칼잡이 좀비", "돌아온 좀비", "마법사 해골", "대마법사 해골", "명사수 좀비", "돌아온 해골대장",
     "거대한 해골전사", "공동묘지기 마법사"},
    {"설원의 암살자", "설원의 저격수", "설원의 킹코브라", "설원의 주술사", "설원의 대암살자", "검사 루돌프",
     "얼어붙은 선인장", "얼어붙은 거대나무", "설원의 대주술사", "설원의 마검사", "얼음 킹코브라",
     "산타 호위관 루돌프", "얼음 뱉는 선인장", "돌아온 얼음거대나무", "설원의 대장"},
    {"설원의 암살자", "설원의 저격수", "설원의 킹코브라", "설원의 주술사", "설원의 대암살자", "검사 루돌프",
     "얼어붙은 선인장", "얼어붙은 거대나무", "설원의 대주술사", "설원의 마검사", "얼음 킹코브라",
     "산타 호위관 루돌프", "얼음 뱉는 선인장", "돌아온 얼음거대나무", "설원의 대장"},
}};

// Ties the string to the member function, because C++ cannot look a method up by name. Timed calls
// are addressed by such strings, as CancelInvokeMethod shows, so the text has to match the one
// used there.
InGameUIMgr::InGameUIMgr() { addMethod("HideItemBox", &InGameUIMgr::HideItemBox); }

// Gives null both when no HUD is current and when the current one is not of this class, so callers
// check the result.
InGameUIMgr* InGameUIMgr::Instance()
{
    return dynamic_cast<InGameUIMgr*>(InGameUIMgrBase::Current());
}

// Build keeps the root inactive until BuildLayout has bound the widgets, so the refs used here are
// already set. The portrait list is still empty at this point, and Start fills it.
void InGameUIMgr::Awake()
{
    InGameUIMgrCombatBase::Awake();
    if (engine::SceneObject* area = m_goSafeArea.get()) {
        // The top block moves down by the safe-area inset, scaled to the UI's design height.
        const engine::Device& device = world().device();
        const float h = static_cast<float>(device.screenHeight());
        const float w = static_cast<float>(device.screenWidth());
        const float s = static_cast<float>(device.safeArea().height);
        // Both sizes are divisors below, so a device that reports zero leaves the block where the
        // layout put it.
        if (h > 0.0f && w > 0.0f) {
            // The share of the height outside the safe area, (h - s) / h, drives the shift, and h
            // / w is taken relative to 16:9. For a 720 x 1280 screen with a safe height of 1200
            // the factors are 1 * 1.015 * 1280 * 0.0625 * 0.4, so the block drops by about 32.5
            // units. With s equal to h the shift is 0.
            const float d = (h / w) / 1.7777778f * 1.015f * 1280.0f * ((h - s) / h) * 0.4f;
            const engine::Vector3 p = area->transform().localPosition();
            // The shift is subtracted from the current position, so running this twice would lower
            // the block twice.
            area->transform().setLocalPosition({p.x, p.y - d, 0.0f});
        }
    }
    // The inventory page lives hidden on the HUD: shown once, it wakes and registers itself, or the
    // inventory button would find no page to open.
    if (engine::Transform* inven = transform().find("InvenMgr"); inven != nullptr && !inven->gameObject().activeSelf()) {
        inven->gameObject().setActive(true);
        inven->gameObject().setActive(false);
    }
    Update_Gold();
    Update_Diamond();
    Update_Volt();
    Set_Quest();
    Set_SeasonPass();
    // One badge serves achievements and daily missions, and either being claimable lights it.
    SetBadge(MissionBadge, VoUtil::CanGetAchievement() || VoUtil::CanGetDailyMission());
    Set_SomeNotification();
    Show(go_GetItemBox, false);
    if (OptionManagerBase* option = OptionManagerBase::Current()) {
        option->Set_Sound();
    }
}

void InGameUIMgr::Start()
{
    Show(go_BossEye, false);
    SetStageLabel(1);
    ScreenOpener::Open(eScreen::ChatClient);
    // The chat screen is opened first and its manager looked up afterwards; without a manager the
    // small chat line simply stays unconnected.
    if (ChatManagerBase* chat = ChatManagerBase::Current()) {
        chat->Set(label_smallchat.get());
    }
    // This is the call that creates the portraits. Each call with true appends up to three more to
    // list_PcPrefab, so later refreshes should pass false.
    ReSetPlayerUI(true);
    if (m_PCPrefabGrid) {
        m_PCPrefabGrid->Reposition();
    }
    MakeSkillButtons();
    Update_Gold();
}

// Appends to list_SkillPrefab without clearing it, so a second call would double the buttons. With
// no grid or no registered template the HUD goes without them.
void InGameUIMgr::MakeSkillButtons()
{
    if (!m_SkillPrefabGrid || world().resources().findTemplate(SkillPrefab::TemplatePath) == nullptr) {
        return;
    }
    for (int index = 1; index <= 6; ++index) {
        SkillPrefab* button = VoUtil::Get_Clone<SkillPrefab>(SkillPrefab::TemplatePath, &m_SkillPrefabGrid->gameObject().transform());
        if (button != nullptr) {
            // Buttons are numbered from 1 to 6, while their places in list_SkillPrefab run from 0
            // to 5 as long as every clone succeeds.
            button->Set(index);
            list_SkillPrefab.emplace_back(button);
        }
    }
    // Runs once after the loop, so the grid arranges all the new children together.
    m_SkillPrefabGrid->Reposition();
}

void InGameUIMgr::SetJoyStickEvent(const VoEventHandler& pTouchMove, const VoEventHandler& pTouchEnd)
{
    if (UIJoyStickController* stick = m_cUIJoyStickController.get()) {
        stick->SetJoyStickEvent(pTouchMove, pTouchEnd);
    }
}

// --- currencies, stage and waves, boss bar

void InGameUIMgr::Update_Gold()
{
    // Without account data the label keeps its last text rather than showing zero.
    if (const SC_Common* common = ServerInfo::Common()) {
        SetText(m_labelGold, VoUtil::GetStringNum(common->Money_Gold, true));
    }
    // Only a menu that exists and is switched on is refreshed.
    if (InGameMenu* menu = InGameMenu::Get(); menu != nullptr && menu->gameObject().activeSelf()) {
        menu->UpdateGold();
    }
    for (const auto& portrait : list_PcPrefab) {
        if (portrait) {
            portrait->UpdateGold();
        }
    }
}

// Gems touch just this label; unlike gold, neither the menu nor the portraits are told.
void InGameUIMgr::Update_Diamond()
{
    if (const SC_Common* common = ServerInfo::Common()) {
        SetText(label_gem, VoUtil::GetStringNum(common->Money_Gem, true));
    }
}

void InGameUIMgr::Update_Volt()
{
    if (const SC_Common* common = ServerInfo::Common()) {
        SetText(label_volt, VoUtil::GetStringNum(common->Money_Volt, true));
    }
}

void InGameUIMgr::SetStage(int iStage)
{
    if (const SC_Common* common = ServerInfo::Common()) {
        // Builds repeat, chapter and stage joined by dashes: Repeat 1, Chapter 2 and iStage 7 give
        // "1-2-7".
        SetText(m_labelStage,
                std::to_string(common->Repeat) + "-" + std::to_string(common->Chapter) + "-" + std::to_string(iStage));
    }
}

// Despite its name, iStage selects one of the two wave labels by its place plus one: 1 lights the
// first, 2 the second, and any other number turns both white.
void InGameUIMgr::SetStageLabel(int iStage)
{
    const engine::Color lit(0.03137255f, 0.98039216f, 1.0f, 1.0f);
    for (std::size_t i = 0; i < m_arrStage.size(); ++i) {
        if (engine::ui::Label* label = m_arrStage[i].get()) {
            label->setColor(static_cast<int>(i) + 1 == iStage ? lit : engine::Color::white());
        }
    }
}

void InGameUIMgr::SetWaveGage(int iWave, float fRatio)
{
    // Both gauges start as full, and the branches lower them. -1 empties both, wave 1 fills the
    // first by fRatio, and wave 2 leaves the first full and fills the second, so (2, 0.25) gives
    // 1.0 and 0.25. Any other wave shows both full. The ratio is passed on unclamped.
    float first = 1.0f;
    float second = 1.0f;
    if (iWave == -1) {
        first = 0.0f;
        second = 0.0f;
    } else if (iWave == 1) {
        first = fRatio;
        second = 0.0f;
    } else if (iWave == 2) {
        second = fRatio;
    }
    if (m_spriteWaveGage1) {
        m_spriteWaveGage1->setFillAmount(first);
    }
    if (m_spriteWaveGage2) {
        m_spriteWaveGage2->setFillAmount(second);
    }
}

void InGameUIMgr::PlaceLoop(float y)
{
    if (engine::SceneObject* loop = m_trLoop.get()) {
        loop->transform().setLocalPosition({LoopX, y, 0.0f});
    }
}

void InGameUIMgr::ToggleBoss(bool bBoss, int iStage)
{
    // Hiding the bar runs through the rest as well: the loop toggle is placed, the name looked up
    // and the width reset for the next boss.
    Show(m_goBossHP, bBoss);
    if (const SC_Common* common = ServerInfo::Common()) {
        // QuestID -1 means no quest and gives y -211; other ids up to 99 give -330, and 100
        // upwards gives -251. The toggle shares the space with the quest bar, which is why its
        // place follows the quest.
        PlaceLoop(common->QuestID == -1 ? LoopYNoQuest : common->QuestID <= 99 ? LoopYTutorial : LoopYRepeat);
    }
    const MainToIngame* driver = MainToIngame::Instance();
    // Without a driver the first map's names are used.
    const int row = driver != nullptr ? driver->curMap - 1 : 0;
    // An index outside the table leaves the previous name on the label.
    if (row >= 0 && row < static_cast<int>(m_arrTestBossName.size()) && iStage >= 0 && iStage < 15) {
        SetText(m_labelBossName, m_arrTestBossName[static_cast<std::size_t>(row)][static_cast<std::size_t>(iStage)]);
    }
    SetBossHP(1.0f);
}

void InGameUIMgr::SetBossHP(float fHpRatio)
{
    if (engine::ui::Sprite* bar = m_spriteBossHP.get()) {
        bar->gameObject().setActive(true);
        // The width is cut to whole units: 0.5 gives 181, and 0.333 gives 120 from 120.5. The
        // ratio is not clamped, so callers keep it within 0 to 1.
        bar->setWidth(static_cast<float>(static_cast<int>(fHpRatio * BossBarWidth)));
    }
}

// --- pools

namespace {

/// The pool walk: a destroyed entry is replaced in place, the first inactive one is reused, else one
/// is appended. `make` clones a new entry.
template <class T, class Make>
T* TakeFromPool(std::vector<engine::Ref<T>>& pool, Make make)
{
    // Switching an entry off is what returns it to the pool, and the pool never shrinks. The entry
    // handed out is not switched on here: until its user activates it, an inactive one is still
    // the first free entry, and a second request would get the same object.
    for (auto& entry : pool) {
        if (!entry) {
            // If cloning yields null, the place stays empty, the caller gets null, and the next
            // walk that reaches this place tries again.
            entry = engine::Ref<T>(make());
            return entry.get();
        }
        if (!entry->gameObject().activeSelf()) {
            return entry.get();
        }
    }
    pool.emplace_back(make());
    return pool.back().get();
}

}  // namespace

engine::ui::Label* InGameUIMgr::GetDamageUILabel()
{
    return TakeFromPool(m_listDamage, [] { return VoUtil::Get_Clone<engine::ui::Label>(DamageLabelPath); });
}

// Returns null when the template is not bound, so callers check before use. New bars are cloned
// from the hidden scene object go_HpSlider, not from a template path.
HPSliderBase* InGameUIMgr::GetMonsterHPSlider()
{
    if (!go_HpSlider) {
        return nullptr;
    }
    return TakeFromPool(list_HPSlider, [this] { return VoUtil::Get_Clone<HPSlider>(*go_HpSlider); });
}

// Frees the whole pool for reuse; the bars themselves are kept.
void InGameUIMgr::ResetHpSlider()
{
    for (const auto& bar : list_HPSlider) {
        if (bar) {
            bar->gameObject().setActive(false);
        }
    }
}

// --- portraits, toggles, modes, badges

void InGameUIMgr::ReSetPlayerUI(bool bCrate)
{
    MainToIngame* driver = MainToIngame::Instance();
    ServerInfo* server = ServerInfo::Instance();
    const SC_UserInfo* account = server != nullptr ? server->m_UserInfo.get() : nullptr;
    // All three places are walked even for a smaller party: an empty place passes an empty image
    // and a null actor, which replaces what its portrait held before.
    for (std::size_t place = 0; place < 3; ++place) {
        std::string image;
        PCActor* actor = nullptr;
        if (driver != nullptr && place < driver->list_UsePc.size()) {
            const int id = driver->list_UsePc[place];
            // Ids 25 and 26 are the alternate forms of heroes 24 and 13 and show those heroes' records.
            const std::size_t record = id == 26 ? 12u : id == 25 ? 23u : static_cast<std::size_t>(id - 1);
            if (account != nullptr && account->PC && record < account->PC->size()) {
                if (const PlayerData* data = Table_Player::Instance()->Get_PlayerData((*account->PC)[record].CardIndex)) {
                    image = data->Prefap;
                }
            }
            // The actor is looked up by the real id, so an alternate form shares the hero's record
            // but keeps its own actor.
            actor = driver->GetPcActor(id);
        }
        if (bCrate && m_PCPrefabGrid && world().resources().findTemplate(PCPrefabPath) != nullptr) {
            list_PcPrefab.emplace_back(
                VoUtil::Get_Clone<PCPrefabBase>(PCPrefabPath, &m_PCPrefabGrid->gameObject().transform()));
        }
        // The list index is the party place, which holds because the portraits are appended in
        // this order.
        if (place < list_PcPrefab.size() && list_PcPrefab[place]) {
            list_PcPrefab[place]->Set(image, actor);
            list_PcPrefab[place]->UpdateGold();
        }
    }
    UpdateExp();
    Set_Profile(label_nick.get(), sprite_face.get(), sprite_lvicon.get());
}

void InGameUIMgr::ReSetPcPrefab()
{
    for (const auto& portrait : list_PcPrefab) {
        if (portrait) {
            portrait->ResetPcPrefab();
        }
    }
}

void InGameUIMgr::ToggleAutoSkill()
{
    engine::SceneObject* mark = goAutoSkill.get();
    if (mark == nullptr) {
        return;
    }
    // The check mark itself stores the state; the hero's flag and the saved setting are derived
    // from it.
    const bool on = !mark->activeSelf();
    mark->setActive(on);
    // Only switching on counts towards the guide quest, not switching off.
    if (on) {
        Add_QuestCount(ePurpose::Tutorial18, 1);
    }
    if (MainToIngame* driver = MainToIngame::Instance()) {
        if (PCActor* hero = driver->GetMainPcActor(false)) {
            hero->m_bAutoSkill = on;
        }
    }
    world().prefs().setInt("AutoSkill", on ? 1 : 0);
}

void InGameUIMgr::ToggleLoopStage()
{
    if (MainToIngame* driver = MainToIngame::Instance()) {
        // Here the driver owns the state and the check mark mirrors it, the reverse of the
        // auto-skill toggle.
        driver->m_bStageLoop = !driver->m_bStageLoop;
        Show(goLoopCheck, driver->m_bStageLoop);
    }
}

void InGameUIMgr::ToggleTopMenu()
{
    engine::ui::TweenPosition* tween = m_tweenTopMenu.get();
    if (tween == nullptr || !m_goIn) {
        return;
    }
    tween->setEnabled(true);
    const engine::Vector3 in(-359.0f, 215.0f, 0.0f);
    const engine::Vector3 out(-283.0f, 215.0f, 0.0f);
    // While the "in" arrow shows, the menu stands at x -359; a press slides it 76 units right to
    // -283 and swaps the arrows. The layout's starting place has to equal `in`, or the first slide
    // would begin with a jump.
    const bool wasIn = m_goIn->activeSelf();
    tween->from = wasIn ? in : out;
    tween->to = wasIn ? out : in;
    tween->duration = 0.2f;
    // The same tween serves both directions and stands at its end after a run, so it is rewound
    // before it is played.
    tween->ResetToBeginning();
    tween->PlayForward();
    m_goIn->setActive(!wasIn);
    Show(m_goOut, wasIn);
}

void InGameUIMgr::Assemble()
{
    if (MainToIngame* driver = MainToIngame::Instance()) {
        driver->Assemble();
    }
}

void InGameUIMgr::SelectPc(engine::SceneObject& centred)
{
    MainToIngame* driver = MainToIngame::Instance();
    const std::string& name = centred.name();
    // Accepts exactly "PC1", "PC2" and "PC3"; the centring list may report other objects, and
    // those are ignored.
    if (driver == nullptr || name.size() != 3 || name.compare(0, 2, "PC") != 0 || name[2] < '1' || name[2] > '3') {
        return;
    }
    // The place in the party, not the roster: roster indexes 0-2 are heroes 1-3 even when they are out
    // of the party, and the followed actor answers every main-hero query.
    const std::size_t place = static_cast<std::size_t>(name[2] - '1');
    if (place < driver->list_UsePc.size()) {
        // Turns a place into a roster index: "PC2" is place 1, and if the hero there has id 7, the
        // driver gets 6.
        driver->SelectPc(driver->list_UsePc[place] - 1);
    }
}

void InGameUIMgr::SelectPc(int iPC)
{
    if (MainToIngame* driver = MainToIngame::Instance()) {
        driver->SelectPc(iPC);
    }
}

void InGameUIMgr::MainUI(bool bActive)
{
    for (const auto& panel : m_arrMainUI) {
        Show(panel, bActive);
    }
    for (const auto& bar : m_arrBottomMenu) {
        if (engine::SceneObject* o = bar.get()) {
            // The menu bar is not switched off but lowered by 116 units to its parent's origin.
            // The upper position repeats the one in BuildLayout, so change both together.
            o->transform().setLocalPosition(bActive ? engine::Vector3(0.0f, 116.0f, 0.0f) : engine::Vector3());
        }
    }
}

void InGameUIMgr::StartTimeAttack(int iIndex)
{
    MainUI(false);
    Show(m_goTimeAttack, true);
    // The manager is a component of the panel itself, and the panel is shown before the manager
    // starts the run.
    if (TimeAttackMgr* mgr = m_goTimeAttack ? m_goTimeAttack->getComponent<TimeAttackMgr>() : nullptr) {
        mgr->StartTimeAttack(iIndex);
    }
}

void InGameUIMgr::StartGoldAttack(int iIndex)
{
    MainUI(false);
    Show(goGoldAttack, true);
    if (GoldAttackMgr* mgr = goGoldAttack ? goGoldAttack->getComponent<GoldAttackMgr>() : nullptr) {
        mgr->StartGoldAttack(iIndex);
    }
}

void InGameUIMgr::StartPvP()
{
    Show(go_PvP, true);
    // The portrait grid is not one of the main panels, so MainUI leaves it alone. The duel has
    // portraits of its own, so the party's are hidden here, while the raids keep them.
    if (m_PCPrefabGrid) {
        m_PCPrefabGrid->gameObject().setActive(false);
    }
    MainUI(false);
}

// Hides all three side-mode panels whichever one was running, so it needs no record of the current
// mode.
void InGameUIMgr::GoMainUI()
{
    MainUI(true);
    Show(go_PvP, false);
    Show(m_goTimeAttack, false);
    Show(goGoldAttack, false);
    if (m_PCPrefabGrid) {
        m_PCPrefabGrid->gameObject().setActive(true);
    }
}

void InGameUIMgr::Set_SomeNotification()
{
    ServerInfo* server = ServerInfo::Instance();
    const SC_UserInfo* account = server != nullptr ? server->m_UserInfo.get() : nullptr;
    SetBadge(MailBadge, account != nullptr && account->Mail && !account->Mail->empty());
    SetBadge(InventoryBadge, false);
    // The badge is cleared first and lit again by the first package that can be bought; one is
    // enough, so the walk stops there.
    SetBadge(FreePackageBadge, false);
    if (account != nullptr && account->Shop) {
        if (const Table_Shop* shop = Table_Shop::Instance()) {
            for (const ShopTableData* row : shop->Get_ShopDataPackageNotificationList()) {
                if (account->Shop->CanBuy(row)) {
                    SetBadge(FreePackageBadge, true);
                    break;
                }
            }
        }
    }
    // Slots 6 to 9 are the badges of the Hero, Symbol, Weapon and Relic buttons, as numbered in
    // the layout's menu table.
    SetBadge(6, !MyValue::dic_newPC().empty());
    SetBadge(7, !MyValue::dic_newSymbol().empty());
    SetBadge(8, !MyValue::dic_newWeapon().empty());
    SetBadge(9, !MyValue::dic_newRelic().empty());
}

void InGameUIMgr::HideStageBanners()
{
    Show(go_BossEye, false);
    Show(go_NextWave, false);
    Show(go_BossInfo, false);
}

// --- menu buttons

bool InGameUIMgr::GuideQuestRefuses(ePurpose from, ePurpose to, const std::string& toast) const
{
    const InGameUIMgr* instance = Instance();
    if (instance == nullptr || !instance->m_QuestData || !m_QuestData) {
        return false;
    }
    // Purposes are compared as integers with both ends included, so this relies on the declaration
    // order of ePurpose. With no running quest nothing is refused.
    const int purpose = static_cast<int>(instance->m_QuestData->Purpose);
    if (purpose < static_cast<int>(from) || purpose > static_cast<int>(to)) {
        return false;
    }
    // A missing toast manager costs only the message; the refusal still stands.
    if (ToastManager* toasts = ToastManager::Instance()) {
        toasts->Set_Toast(toast);
    }
    return true;
}

// The number is cast straight to InGameMenuList, so the values 0 to 4 in the handlers below must
// follow that enum.
void InGameUIMgr::OpenMenu(int tab)
{
    if (InGameMenu* menu = InGameMenu::Instance()) {
        menu->Set(static_cast<InGameMenuList>(tab));
    }
}

void InGameUIMgr::OnClick_Hero() { OpenMenu(0); }
void InGameUIMgr::OnClick_Symbol() { OpenMenu(1); }
void InGameUIMgr::OnClick_Weapon() { OpenMenu(2); }
void InGameUIMgr::OnClick_Relic() { OpenMenu(3); }
void InGameUIMgr::OnClick_Shop() { OpenMenu(4); }
void InGameUIMgr::OnClick_Inven() { ScreenOpener::Open(eScreen::Inven); }

// The toast names the quest one past the last refusing purpose: Tutorial18 still refuses, and the
// text asks for quest 19. The next three handlers pair 20 with 21, 21 with 22 and 30 with 31, so
// change range and text together.
void InGameUIMgr::OnClick_Mission()
{
    if (!GuideQuestRefuses(ePurpose::ShowAD, ePurpose::Tutorial18, "19번 가이드 퀘스트까지 진행 해주세요.")) {
        ScreenOpener::Open(eScreen::Mission);
    }
}

void InGameUIMgr::OnClick_SeasonPass()
{
    if (!GuideQuestRefuses(ePurpose::ShowAD, ePurpose::Tutorial20, "21번 가이드 퀘스트까지 진행 해주세요.")) {
        ScreenOpener::Open(eScreen::SeasonPass);
    }
}

void InGameUIMgr::OnClick_Adventure()
{
    if (!GuideQuestRefuses(ePurpose::ShowAD, ePurpose::Tutorial21, "22번 가이드 퀘스트까지 진행 해주세요.")) {
        ScreenOpener::Open(eScreen::Adventure);
    }
}

void InGameUIMgr::OnClick_Chapter()
{
    if (!GuideQuestRefuses(ePurpose::ShowAD, ePurpose::Tutorial30, "31번 가이드 퀘스트까지 진행 해주세요.")) {
        ScreenOpener::Open(eScreen::Chapter);
    }
}

void InGameUIMgr::OnClick_Option() { ScreenOpener::Open(eScreen::Option); }
void InGameUIMgr::OnClick_Chat()
{
    ScreenOpener::Open(eScreen::Chat);
}
void InGameUIMgr::OnClick_Ranking() { ScreenOpener::Open(eScreen::Ranking); }
void InGameUIMgr::OnClick_Mail() { ScreenOpener::Open(eScreen::Mail); }
void InGameUIMgr::OnClick_Attendance() { ScreenOpener::Open(eScreen::Attendance); }
void InGameUIMgr::OnClick_Profile() { ScreenOpener::Open(eScreen::Profile); }
void InGameUIMgr::OnClick_Package() { ScreenOpener::Open(eScreen::Package); }
void InGameUIMgr::OnClick_EventFire() { ScreenOpener::Open(eScreen::EventFire); }
void InGameUIMgr::OnClick_DrawofMemory() { ScreenOpener::Open(eScreen::DrawofMemory); }

void InGameUIMgr::OnClick_PowerSaving()
{
    if (PowerSaving* cover = m_cPowerSaving.get()) {
        cover->Set();
    }
}
