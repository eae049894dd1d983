/*
 * Builds the hero page's widget tree and drives it. Awake finds the widgets by the names build
 * gave them, Set binds one card per table row and account record, and Set_UI redraws everything
 * for the hero named by HeroCard::Select_PC. Set_UI also stores that hero's record and row, which
 * the level-up and join handlers then work on. Each action changes the record first and comes back
 * to Set_UI, so labels, button sprites, card order and skill list follow from the data. The two
 * button sprites double as state: a handler acts only while its sprite carries the enabled name.
 */
#include "growth/Menu_Hero.h"

#include <algorithm>
#include <cstdlib>
#include <array>

#include "account/SC_PC.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/Table_Localization.h"
#include "data/Table_Player.h"
#include "data/Table_Skill.h"
#include "data/Table_UserLevel.h"
#include "data/ePurpose.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "growth/GrowthParts.h"
#include "growth/HeroLevelUp.h"
#include "growth/HeroSkillCard.h"
#include "growth/HeroTranscend.h"

namespace {

// A pending request to lay out the skill list and scroll it to its start. Set raises it and
// Set_SkillList clears it, so redraws in between, such as after a level-up, leave the player's
// scroll position alone.
WorldStatic<bool> skillScrollReset;

// Shared by the rows made in build, the lookups in Awake and the stats array in Set_UI; adding a
// stat means changing this number and the array together.
constexpr int kStatRows = 10;
constexpr float kPageWidth = 580.0f;

// The object names given here are a contract with Awake, which looks them up by path. A renamed or
// moved object leaves its Ref empty, and the null checks further on then skip that widget
// silently.
void build(engine::SceneObject& root)
{
    // Packed between the top of the menu's frame (y 420 here) and the top of its tabs (y -340): the
    // hero list and the skill list stand above the tabs, and the skill list scrolls inside its space.
    root.addComponent<engine::ui::Widget>().setDimensions(kPageWidth, 840.0f);
    GrowthParts::AddObject(root, "Model3D", {0.0f, 300.0f, 0.0f});
    GrowthParts::AddLabel(root, "Label_Name", {0.0f, 398.0f, 0.0f}, 300.0f);
    GrowthParts::AddLabel(root, "Label_TranscendLv", {-220.0f, 398.0f, 0.0f}, 80.0f);
    GrowthParts::AddLabel(root, "Label_Equip", {220.0f, 398.0f, 0.0f}, 120.0f);
    // The sprite starts without art, because Set_UI picks the name from the selected hero's job
    // title.
    GrowthParts::AddSprite(root, "", "Sprite_GradeTitle", {-220.0f, 362.0f, 0.0f}, 100.0f, 40.0f);
    GrowthParts::AddLabel(root, "Label_LV2", {0.0f, 362.0f, 0.0f}, 300.0f);
    GrowthParts::AddLabel(root, "Label_StoneAmount", {220.0f, 362.0f, 0.0f}, 120.0f);
    GrowthParts::AddLabel(root, "Label_CardAmount", {-200.0f, 324.0f, 0.0f}, 160.0f);
    GrowthParts::AddBar(root, "ProgressBar_CardAmount", {90.0f, 324.0f, 0.0f}, 300.0f, 20.0f);
    GrowthParts::AddLabel(root, "Label_AttackCount", {0.0f, 290.0f, 0.0f}, 560.0f);
    GrowthParts::AddLabel(root, "Label_Gold", {-200.0f, 255.0f, 0.0f}, 160.0f);

    // AddButton takes the object name before the art name, while AddSprite takes them the other
    // way round. Both action buttons start with the off art, so neither handler acts until Set_UI
    // or UpdateGold has judged the selected hero.
    GrowthParts::AddButton(root, "Button_LevelUp", "ch_hero_button02_off", {-180.0f, 195.0f, 0.0f}, 200.0f, 80.0f);
    engine::SceneObject& levelUp = *GrowthParts::Find(root, "Button_LevelUp");
    GrowthParts::AddLabel(levelUp, "Label_LvUpCost", {}, 180.0f, 5);
    GrowthParts::AddButton(root, "Button_Transcend", "ch_hero_button02_off", {0.0f, 195.0f, 0.0f}, 140.0f, 80.0f);
    GrowthParts::AddButton(root, "Button_Join", "ch_hero_button03", {180.0f, 195.0f, 0.0f}, 180.0f, 80.0f);
    engine::SceneObject& join = *GrowthParts::Find(root, "Button_Join");
    GrowthParts::AddLabel(join, "Label_Join", {}, 160.0f, 5);
    GrowthParts::AddSprite(join, "Check_Mark", "Check", {70.0f, 20.0f, 0.0f}, 40.0f, 40.0f, 6);
    // The button and its mark share this parent so that Set_UI can hide both at once through the
    // mark's parent.
    engine::SceneObject& autoFrame = GrowthParts::AddObject(root, "AutoJoinFrame", {250.0f, 255.0f, 0.0f});
    GrowthParts::AddButton(autoFrame, "Button_AutoJoin", "Chat_Check_Back", {}, 48.0f, 48.0f);
    GrowthParts::AddSprite(autoFrame, "Chat_Check", "AutoJoin", {}, 40.0f, 40.0f, 5);

    engine::SceneObject& stats = GrowthParts::AddObject(root, "Stats", {0.0f, 128.0f, 0.0f});
    for (int i = 0; i < kStatRows; ++i) {
        // Two columns: even rows go left, odd rows right, and the integer division i / 2 gives
        // both the same height. Row 4 lands at x -140, y -52 and row 5 at x 140, y -52; the last
        // pair sits at y -104 below the Stats object.
        const float x = i % 2 == 0 ? -140.0f : 140.0f;
        engine::SceneObject& row = GrowthParts::AddObject(stats, "Stat_" + std::to_string(i), {x, -26.0f * (i / 2), 0.0f});
        GrowthParts::AddLabel(row, "Title", {-60.0f, 0.0f, 0.0f}, 140.0f);
        GrowthParts::AddLabel(row, "Value", {70.0f, 0.0f, 0.0f}, 120.0f);
    }
    // The hero list is centred at -65 and 140 high, so it covers y 5 to -135. The skill list below
    // covers -140 to -340 and ends exactly at the top of the tabs.
    GrowthParts::AddList(root, "HeroList", {0.0f, -65.0f, 0.0f}, kPageWidth, 140.0f, engine::ui::Movement::Horizontal,
                         140.0f, 140.0f, 1);
    GrowthParts::AddList(root, "SkillList", {0.0f, -240.0f, 0.0f}, kPageWidth, 200.0f, engine::ui::Movement::Vertical,
                         kPageWidth, 150.0f, 1);
    // Menu_Hero goes on last, because its Awake fetches HoldRepeat from this same object and looks
    // up all the children made above.
    root.addComponent<HoldRepeat>();
    root.addComponent<Menu_Hero>();
}

// Constructed during static initialisation, which ties TemplatePath to build before the page is
// first asked for.
const engine::TemplateRegistration registration(Menu_Hero::TemplatePath, &build);

void Toast(const std::string& text)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(text);
    }
}

// A missing account or Common block counts as a balance of 0, which also keeps the level-up button
// off.
double Gold()
{
    const SC_UserInfo* account = ServerInfo::Account();
    return account != nullptr && account->Common ? account->Common->Money_Gold : 0.0;
}

// Null when no combat driver is running. Set_UI and OnClick_Join test the result, while LevelUp
// passes it on to HeroLevelUp::Step as it is.
PCActor* FieldActor(int id)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->GetPcActor(id) : nullptr;
}

std::string Text(std::string_view key)
{
    return Table_Localization::GetStringOrMissing(key);
}


}  // namespace

Menu_Hero* Menu_Hero::Instance()
{
    return Registered<Menu_Hero>::get();
}

bool& Menu_Hero::SkillScrollReset()
{
    return skillScrollReset.get();
}

// Registers the page, resolves its widgets and hooks up the buttons. The paths must match the
// names used in build, and nested objects need their parent's name in front.
void Menu_Hero::Awake()
{
    Registered<Menu_Hero>::set(this);
    const engine::SceneObject& root = gameObject();
    label_WeaponName = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    label_LV = GrowthParts::Get<engine::ui::Label>(root, "Label_TranscendLv");
    label_Equip = GrowthParts::Get<engine::ui::Label>(root, "Label_Equip");
    label_StoneAmount = GrowthParts::Get<engine::ui::Label>(root, "Label_StoneAmount");
    sprite_gradetitle = GrowthParts::Get<engine::ui::Sprite>(root, "Sprite_GradeTitle");
    label_LV2 = GrowthParts::Get<engine::ui::Label>(root, "Label_LV2");
    label_cardamount = GrowthParts::Get<engine::ui::Label>(root, "Label_CardAmount");
    pb_cardamount = GrowthParts::Get<engine::ui::ProgressBar>(root, "ProgressBar_CardAmount");
    label_AttackCount = GrowthParts::Get<engine::ui::Label>(root, "Label_AttackCount");
    label_Gold = GrowthParts::Get<engine::ui::Label>(root, "Label_Gold");
    label_LvUpCost = GrowthParts::Get<engine::ui::Label>(root, "Button_LevelUp/Label_LvUpCost");
    sprite_btn_Gold = GrowthParts::Get<engine::ui::Sprite>(root, "Button_LevelUp");
    sprite_btn_transcend = GrowthParts::Get<engine::ui::Sprite>(root, "Button_Transcend");
    label_In_participation_btn = GrowthParts::Get<engine::ui::Label>(root, "Button_Join/Label_Join");
    go_In_participation_check = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_Join/Check"));
    go_AutoJoin = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "AutoJoinFrame/AutoJoin"));
    tr_3DModel = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Model3D"));
    ScrollView_HeroList = GrowthParts::Get<engine::ui::ScrollView>(root, "HeroList");
    Grid_HeroList = GrowthParts::Get<engine::ui::Grid>(root, "HeroList/Grid");
    ScrollView_WeaponList = GrowthParts::Get<engine::ui::ScrollView>(root, "SkillList");
    Grid_WeaponList = GrowthParts::Get<engine::ui::Grid>(root, "SkillList/Grid");
    // Titles and values are pushed in pairs, so index i names the same row in both vectors. Set_UI
    // relies on this: it checks its index against the titles only.
    for (int i = 0; i < kStatRows; ++i) {
        const std::string row = "Stats/Stat_" + std::to_string(i);
        labels_equipeffect_title.push_back(GrowthParts::Get<engine::ui::Label>(root, row + "/Title"));
        labels_equipeffect_value.push_back(GrowthParts::Get<engine::ui::Label>(root, row + "/Value"));
    }
    m_Hold = engine::Ref<HoldRepeat>(getComponent<HoldRepeat>());
    go_WeaponCard = HeroSkillCard::TemplatePath;

    // The skill grid orders its cards by object name.
    if (Grid_WeaponList) {
        Grid_WeaponList->sorting = engine::ui::Sorting::Alphabetic;
    }
    // The custom comparison is needed because hero cards carry numbers as object names, and
    // alphabetic order would put "10" before "9".
    if (Grid_HeroList) {
        Grid_HeroList->sorting = engine::ui::Sorting::Custom;
        Grid_HeroList->onCustomSort = &Menu_Hero::HeroListSort;
    }
    // The level-up button listens to press and release instead of click, since holding it repeats
    // the purchase.
    if (sprite_btn_Gold) {
        engine::ui::EventListener::Get(sprite_btn_Gold->gameObject())
            .onPress.push_back(engine::Action<engine::SceneObject&, bool>(this, &Menu_Hero::OnPress_LevelUp));
    }
    if (sprite_btn_transcend) {
        engine::ui::EventListener::Get(sprite_btn_transcend->gameObject())
            .onClick.push_back(engine::Action<engine::SceneObject&>(this, &Menu_Hero::OnClick_Transcend));
    }
    // OnClick_Join takes no argument, so a lambda drops the object that the listener passes in.
    if (engine::SceneObject* join = GrowthParts::Find(root, "Button_Join")) {
        engine::ui::EventListener::Get(*join).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Join(); }));
    }
    if (engine::SceneObject* autoJoin = GrowthParts::Find(root, "AutoJoinFrame/Button_AutoJoin")) {
        engine::ui::EventListener::Get(*autoJoin).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_AutoJoin(); }));
    }
}

void Menu_Hero::Start()
{
    PlaceAtTab(TabHero);
}

// The registration is dropped only if it still points here. If a newer page has registered itself
// in the meantime, Instance must go on returning that one.
void Menu_Hero::OnDestroy()
{
    if (Registered<Menu_Hero>::get() == this) {
        Registered<Menu_Hero>::set(nullptr);
    }
}

// Opens the page: binds the cards, then either redraws for the hero already selected or selects
// the main hero. Without the player table, the account's heroes or the grid it returns early, with
// the scroll request already raised.
void Menu_Hero::Set()
{
    SkillScrollReset() = true;
    const Table_Player* players = Table_Player::Instance();
    SC_UserInfo* account = ServerInfo::Account();
    if (players == nullptr || account == nullptr || !account->PC || !Grid_HeroList) {
        return;
    }
    engine::Transform& grid = Grid_HeroList->transform();
    // The cards are made at the first opening; later openings rebind them in the same order.
    const std::vector<engine::Transform*> had = grid.children();
    dic_HeroCard.clear();
    const std::vector<PlayerData>& rows = players->list_PlayerData;
    // Table row i and account record i are taken as the same hero, so both containers must keep
    // the same order. The shorter one sets the limit: 12 rows with 10 records give 10 cards.
    for (std::size_t i = 0; i < rows.size() && i < account->PC->size(); ++i) {
        HeroCard* card = i < had.size() ? had[i]->gameObject().getComponent<HeroCard>()
                                        : VoUtil::Get_Clone<HeroCard>(go_HeroCard, &grid);
        if (card == nullptr) {
            continue;
        }
        // The card gets addresses into the table and the account, not copies, along with the
        // callbacks for unselecting the previous card and redrawing the page.
        card->Set(&rows[i], engine::Action<int>(this, &Menu_Hero::SelectHeroCard), engine::Action<>(this, &Menu_Hero::Set_UI),
                  tr_3DModel.get(), &(*account->PC)[i]);
        dic_HeroCard[rows[i].Player] = engine::Ref<HeroCard>(card);
    }
    Grid_HeroList->Reposition();
    // An id of 0 means no hero has been selected yet. An earlier selection survives reopening the
    // page and only needs a redraw.
    if (HeroCard::Select_PC() != 0) {
        Set_UI();
        return;
    }
    for (const PlayerData& row : rows) {
        if (row.Main) {
            if (auto it = dic_HeroCard.find(row.Player); it != dic_HeroCard.end() && it->second) {
                it->second->Select_ThisCard(true);
            }
            // Only the first row flagged Main counts; the search ends here even if that hero has
            // no card.
            return;
        }
    }
}

// Compares with < and > instead of returning x - y, because a difference of two long long values
// may not fit the int result. Names "9" and "10" give -1, so 9 comes first; a name that doesn't
// start with a number is read as 0.
int Menu_Hero::HeroListSort(engine::Transform& _x, engine::Transform& _y)
{
    const long long x = std::atoll(_x.gameObject().name().c_str());
    const long long y = std::atoll(_y.gameObject().name().c_str());
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Redraws the whole page for the selected hero. It is also the callback handed to the hero cards,
// the skill cards and the transcendence popup, so it must cope with being called repeatedly and at
// any point after Set.
void Menu_Hero::Set_UI()
{
    // The sort keys are refreshed on every card before Reposition, since the grid orders the cards
    // by them.
    for (auto& [id, card] : dic_HeroCard) {
        if (card) {
            card->Set_Sort();
        }
    }
    if (Grid_HeroList) {
        Grid_HeroList->Reposition();
    }
    const Table_Player* players = Table_Player::Instance();
    SC_UserInfo* account = ServerInfo::Account();
    m_PlayerData = players != nullptr ? players->Get_PlayerData(HeroCard::Select_PC()) : nullptr;
    m_SC_PC = nullptr;
    if (account != nullptr && account->PC) {
        // The pointer goes into the account's own container and is kept for the button handlers.
        // If that container is ever rebuilt, Set_UI has to run again before a handler uses
        // m_SC_PC.
        for (SC_PC& pc : *account->PC) {
            if (pc.CardIndex == HeroCard::Select_PC()) {
                m_SC_PC = &pc;
            }
        }
    }
    // With no hero selected, or no row or record for it, the widgets keep what they showed before.
    // From here on account is known to be non-null, because m_SC_PC could only come from it.
    if (m_PlayerData == nullptr || m_SC_PC == nullptr) {
        return;
    }
    const PlayerData& row = *m_PlayerData;
    SC_PC& pc = *m_SC_PC;
    if (go_AutoJoin) {
        if (engine::Transform* frame = go_AutoJoin->transform().parent()) {
            // The main hero can't join or leave the party by hand, so its auto-join frame is
            // hidden altogether.
            frame->gameObject().setActive(!row.Main);
        }
        go_AutoJoin->setActive(pc.AutoJoin);
    }
    // The price must be set first: UpdateGold compares the balance with fCost, and with the
    // previous hero's price it would pick the wrong button sprite.
    Set_LevelUPCost();
    UpdateGold();
    if (label_WeaponName) {
        label_WeaponName->setText(row.Name);
    }
    if (label_LV) {
        label_LV->setText(std::to_string(pc.TranscendLevel));
    }
    if (label_Equip) {
        label_Equip->setText(pc.Equip ? Text("In_participation") : std::string());
    }
    if (label_StoneAmount) {
        label_StoneAmount->setText(VoUtil::GetStringNum(account->Common ? account->Common->Money_HeroStone : 0.0, true));
    }
    if (sprite_gradetitle) {
        sprite_gradetitle->setSpriteName(row.Get_JobTitle());
    }
    // A row with a TranscendAmount of 0 gives a share of 0 instead of dividing by zero, so its
    // transcend button stays off. Holding exactly the required number of cards gives 1, which is
    // enough for the button.
    const double share = row.TranscendAmount > 0 ? pc.Amount / row.TranscendAmount : 0.0;
    if (label_cardamount) {
        label_cardamount->setText(VoUtil::GetStringNum(pc.Amount, true) + "/" + std::to_string(row.TranscendAmount));
    }
    if (pb_cardamount) {
        pb_cardamount->setValue(static_cast<float>(share));
    }
    if (sprite_btn_transcend) {
        // At the last transcendence level the button stays off however many cards are held.
        const bool ready = pb_cardamount && pb_cardamount->value() >= 1.0f && HeroTranscend::HasNextLevel(pc.TranscendLevel);
        sprite_btn_transcend->setSpriteName(ready ? ButtonTranscend : ButtonOff);
    }
    const Table_UserLevel* levels = Table_UserLevel::Instance();
    // The account level is derived from experience through the table and falls back to 0. A level
    // 12 hero on a level 5 account reads "Lv. 12 + (5)", with the bracket in yellow.
    const int accountLevel = levels != nullptr && account->Common ? levels->Get_Level_byExp(account->Common->Exp) : 0;
    if (label_LV2) {
        label_LV2->setText("Lv. " + std::to_string(pc.Level) + " + [ffff00](" + std::to_string(accountLevel) + ")");
    }
    if (label_In_participation_btn) {
        label_In_participation_btn->setText(Text(pc.Equip ? "In_participation" : "Join"));
    }
    GrowthParts::Show(go_In_participation_check.get(), pc.Equip);

    Initiate_Value();
    // Stats and reach are read from the hero's combat actor, so without one both parts are
    // skipped.
    PCActor* actor = FieldActor(row.Player);
    if (actor != nullptr) {
        struct Stat {
            const char* key;
            double value;
            bool whole;
            const char* suffix;
        };
        // Each entry holds a localisation key, the value, the flag passed on to GetStringNum, and
        // a suffix. The order here is the order of the rows on the page.
        const std::array<Stat, kStatRows> stats = {{
            {"Attack", actor->GetUIAttack(0), true, ""},
            {"HP", actor->GetUIHP(0), true, ""},
            {"CriticalChance", actor->GetUICriRatio(), false, "%"},
            {"CriticalDamage", actor->GetUICriDmgRatio(), true, "%"},
            {"MoveSpeed", actor->GetUIMoveSpeed(), false, ""},
            {"AttackSpeed", actor->GetUIAttackSpeed(), false, ""},
            {"DamageReflex", actor->GetUIDmgReflex(), false, "%"},
            {"DamageReduce", actor->GetUIDmgReductionRatio(), false, "%"},
            {"Avoid", actor->GetUIEvasion(), false, "%"},
            {"VampireBlood", actor->GetUIVampireBloodRatio(), false, "%"},
        }};
        for (std::size_t i = 0; i < stats.size() && i < labels_equipeffect_title.size(); ++i) {
            Set_Value(true, labels_equipeffect_title[i].get(), labels_equipeffect_value[i].get(), nullptr, Text(stats[i].key),
                      VoUtil::GetStringNum(stats[i].value, stats[i].whole) + stats[i].suffix, {});
        }
        if (label_AttackCount) {
            const PcWeaponData* weapon = actor->m_pPcWeaponData;
            // A weapon with a throw speed makes the hero ranged, and its pierce count is Job + 1:
            // Job 2 pierces 3 monsters. The others are melee and take their reach from the tables
            // below.
            if (weapon != nullptr && weapon->ThrowSpeed > 0.0f) {
                label_AttackCount->setText(VoUtil::Format("몬스터 [ff0000]{0}마리 [ffffff]관통시킵니다.[ff0000](원거리)", row.Job + 1));
            } else {
                // The main hero's reach goes by weapon grade, 1 to 7, and a companion's by Job, 1
                // to 4. Both are shifted by one for the index, so a companion with Job 4 reads
                // entry 3 and hits 6. Values outside the range, or a main hero without a weapon,
                // show 0.
                static constexpr std::array<int, 7> mainReach = {1, 2, 3, 4, 5, 6, 7};
                static constexpr std::array<int, 4> companionReach = {2, 3, 4, 6};
                int count = 0;
                if (actor->m_bHero) {
                    const int grade = weapon != nullptr ? static_cast<int>(weapon->Grade) : 0;
                    count = grade >= 1 && grade <= 7 ? mainReach[static_cast<std::size_t>(grade - 1)] : 0;
                } else {
                    count = row.Job >= 1 && row.Job <= 4 ? companionReach[static_cast<std::size_t>(row.Job - 1)] : 0;
                }
                label_AttackCount->setText(VoUtil::Format("몬스터 [ff0000]{0}마리 [ffffff]공격합니다.[ff0000](근거리)", count));
            }
        }
    }
    Set_SkillList(pc);
}

// Fills one card per skill in the record, reusing the grid's children by position and cloning only
// when they run out.
void Menu_Hero::Set_SkillList(SC_PC& sdata)
{
    if (!Grid_WeaponList) {
        return;
    }
    engine::Transform& grid = Grid_WeaponList->transform();
    // Everything is hidden first, so that cards left over from a hero with more skills don't stay
    // on view.
    for (engine::Transform* child : grid.children()) {
        child->gameObject().setActive(false);
    }
    const Table_Skill* skills = Table_Skill::Instance();
    std::size_t i = 0;
    for (auto& [name, record] : sdata.Skills) {
        (void)record;
        // The children are fetched again on each pass, because a clone made in the previous pass
        // has joined the grid.
        const std::vector<engine::Transform*>& children = grid.children();
        HeroSkillCard* card = i < children.size() ? children[i]->gameObject().getComponent<HeroSkillCard>()
                                                  : VoUtil::Get_Clone<HeroSkillCard>(go_WeaponCard, &grid);
        ++i;
        if (card == nullptr) {
            continue;
        }
        const SkillData* row = skills != nullptr ? skills->Get_SkillData(VoUtil::StringToEnum<eSkill>(name)) : nullptr;
        card->Set(row, &sdata, engine::Action<>(this, &Menu_Hero::Set_UI));
    }
    // Layout and scrolling happen only on request. Skill cards call Set_UI after a change, and
    // resetting each time would throw the player back to the start of the list.
    if (SkillScrollReset()) {
        SkillScrollReset() = false;
        Grid_WeaponList->Reposition();
        if (ScrollView_WeaponList) {
            ScrollView_WeaponList->ResetPosition();
        }
    }
}

// Having no price for the next level is what marks the cap; a missing record counts as capped too.
bool Menu_Hero::AtCap() const
{
    return m_SC_PC == nullptr || !HeroLevelUp::Cost(*m_SC_PC).has_value();
}

void Menu_Hero::Set_LevelUPCost()
{
    const std::optional<double> cost = m_SC_PC != nullptr ? HeroLevelUp::Cost(*m_SC_PC) : std::nullopt;
    fCost = cost.value_or(0.0);
    if (label_LvUpCost) {
        label_LvUpCost->setText(cost ? VoUtil::GetStringNum(fCost, true) : std::string(MaxText));
    }
}

void Menu_Hero::UpdateGold()
{
    const double gold = Gold();
    if (label_Gold) {
        label_Gold->setText(VoUtil::GetStringNum(gold, true));
    }
    if (m_SC_PC == nullptr || !sprite_btn_Gold) {
        return;
    }
    // The ratio reaches 1 only when the balance covers the price: 500 gold against 1000 gives 0.5
    // and the button stays off. A price of 0, as at the cap, gives 0 and avoids the division.
    const double r = fCost > 0.0 ? std::clamp(gold / fCost, 0.0, 1.0) : 0.0;
    sprite_btn_Gold->setSpriteName(r >= 1.0 && m_SC_PC->Obtained && !AtCap() ? ButtonOn : ButtonOff);
}

// Records whether the button is held and passes press and release to HoldRepeat, which is given
// LevelUp as its action.
void Menu_Hero::OnPress_LevelUp(engine::SceneObject& /*_go*/, bool state)
{
    if (m_SC_PC == nullptr || !m_SC_PC->Obtained || !sprite_btn_Gold || sprite_btn_Gold->spriteName() != ButtonOn) {
        // Clearing the flag makes any LevelUp call that still arrives return without buying.
        bLevelUpPress = false;
        return;
    }
    bLevelUpPress = state;
    if (m_Hold) {
        m_Hold->OnPress(state, engine::Action<>(this, &Menu_Hero::LevelUp));
    }
}

void Menu_Hero::LevelUp()
{
    // Tick decides whether this call counts as a step, so it comes before the other checks.
    if (m_Hold && !m_Hold->Tick()) {
        return;
    }
    // The conditions are tested again on every step, because the previous step's redraw may have
    // switched the button off while it is still held.
    if (m_SC_PC == nullptr || !m_SC_PC->Obtained || HeroCard::Select_PC() == 0 || !sprite_btn_Gold ||
        sprite_btn_Gold->spriteName() != ButtonOn || !bLevelUpPress) {
        return;
    }
    // A refused step ends the hold, so the repeat doesn't go on trying at the cap or after a
    // failed purchase.
    if (AtCap() || !HeroLevelUp::Step(*m_SC_PC, fCost, FieldActor(m_SC_PC->CardIndex))) {
        if (m_Hold) {
            m_Hold->Stop();
        }
        return;
    }
    Set_LevelUPCost();
    if (label_LV2) {
        label_LV2->setText("Lv. " + std::to_string(m_SC_PC->Level));
    }
    // The redraw brings price, balance and button sprite up to date, and the next repeated step
    // depends on all three.
    Set_UI();
}

// Toggles party membership of the selected hero. The main hero is turned away first, then a hero
// not yet obtained; leaving needs no further checks, while joining also needs a free place and a
// living hero.
void Menu_Hero::OnClick_Join()
{
    if (m_SC_PC == nullptr || m_PlayerData == nullptr || m_PlayerData->Main) {
        return;
    }
    if (!m_SC_PC->Obtained) {
        Toast(Text("NoObtainPC"));
        return;
    }
    SC_UserInfo* account = ServerInfo::Account();
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    const int id = m_SC_PC->CardIndex;
    HeroCard* card = dic_HeroCard.count(id) > 0 ? dic_HeroCard[id].get() : nullptr;
    // Leaving: the record is changed and redrawn before the combat driver is told, and without a
    // driver the record alone changes.
    if (m_SC_PC->Equip) {
        ServerSaveBase::Add_ServerSave(eServerSave::a2_PC);
        m_SC_PC->Equip = false;
        Set_UI();
        if (card != nullptr) {
            card->Change_In_participation(false);
        }
        if (driver != nullptr) {
            driver->SetJoin(id, false, engine::Vector3());
        }
        return;
    }
    // Counts the heroes already in the party, over all records. With 2 in it this hero becomes the
    // third; with 3 the join is refused.
    const auto inParty = std::count_if(account->PC->begin(), account->PC->end(), [](const SC_PC& pc) { return pc.Equip; });
    if (inParty >= 3) {
        Toast(Text("NotEnoughtPartyPlace"));
        return;
    }
    // A hero without an actor in the field passes this check; only one that is present and dead is
    // refused.
    if (const PCActor* field = FieldActor(id); field != nullptr && field->m_bDie) {
        Toast("죽은 영웅은 참여 할 수 없습니다.");
        return;
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a2_PC);
    m_SC_PC->Set_Equip(true);
    if (card != nullptr) {
        card->Change_In_participation(true);
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial06, 1);
    }
    // All auto-join marks are off while the driver handles the join. Afterwards they are set from
    // Equip, so exactly the party's heroes carry the mark.
    for (SC_PC& pc : *account->PC) {
        pc.AutoJoin = false;
    }
    if (driver != nullptr) {
        driver->SetJoin(id, true, engine::Vector3());
    }
    for (SC_PC& pc : *account->PC) {
        pc.AutoJoin = pc.Equip;
    }
    // Comes last so that the page shows the new party state and the auto-join marks just set.
    Set_UI();
}

// Relies on the sprite name chosen by Set_UI, which already covers the card count and the
// existence of a next level. The popup receives Set_UI so that it can refresh this page.
void Menu_Hero::OnClick_Transcend(engine::SceneObject& /*go*/)
{
    if (sprite_btn_transcend && sprite_btn_transcend->spriteName() == ButtonTranscend) {
        if (HeroTranscend* popup = HeroTranscend::Instance()) {
            popup->Set(engine::Action<>(this, &Menu_Hero::Set_UI));
        }
    }
}

// Must be called while Select_PC still holds the previous hero: iPC is the new one, and the card
// looked up is the old one. Choosing the same hero again changes nothing.
void Menu_Hero::SelectHeroCard(int iPC)
{
    if (iPC == HeroCard::Select_PC()) {
        return;
    }
    if (auto it = dic_HeroCard.find(HeroCard::Select_PC()); it != dic_HeroCard.end() && it->second) {
        it->second->Select_ThisCard(false);
    }
}

// Touches only the cards and their order; the selected hero's labels, stats and skills are left to
// Set_UI.
void Menu_Hero::ReSetHeroCard()
{
    // The sort keys follow the party, so a hero that joined moves up with its card.
    for (auto& [id, card] : dic_HeroCard) {
        if (card) {
            card->ResetInfo(false);
            card->Set_Sort();
        }
    }
    if (Grid_HeroList) {
        Grid_HeroList->Reposition();
    }
}

// Does nothing until Set has made that hero's card.
void Menu_Hero::ChangeWeapon(ePcWeapon _ePcWeapon)
{
    auto it = dic_HeroCard.find(13);
    if (it == dic_HeroCard.end() || !it->second) {
        return;
    }
    HeroCard& card = *it->second;
    if (card.actor) {
        card.actor->ChangeWeapon(_ePcWeapon);
    }
    // The layer is applied after the weapon change and down the whole model, so that parts
    // attached by the change are covered as well.
    if (card.model) {
        GrowthParts::SetLayerRecursively(*card.model, HeroCard::PreviewLayer);
    }
}
