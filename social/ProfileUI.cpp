/*
 * Builds one reusable profile window and fills it either from the local player's document in
 * ServerInfo or from a document fetched for somebody else. Both fillings write the same labels and
 * end in Set_Party and Set_Equipment, which reuse the cards made by an earlier filling. MyInfo
 * tells which source is showing, and Update refreshes the running totals only for the own profile.
 * Opening and closing form a pair: the back-key action, the music volume and the server save
 * handled in Open have their counterparts in OnClick_Close.
 */
#include "social/ProfileUI.h"

#include <algorithm>

#include "account/NicknameChange.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Quest.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Panel.h"
#include "framework/BackKeyManager.h"
#include "framework/SoundManager.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "framework/WorldStatic.h"
#include "services/Backend.h"
#include "services/Clipboard.h"
#include "services/Services.h"
#include "social/LobbyParts.h"
#include "social/ProfileSetUI.h"
#include "social/RankUICard.h"

namespace {

// A function-local static is constructed on the first call, so the holder exists whenever Instance
// or Awake asks for it.
WorldStatic<engine::Ref<ProfileUI>>& instance()
{
    static WorldStatic<engine::Ref<ProfileUI>> ins;
    return ins;
}

// Creates every object the screen later fills and stores references to them in the component, so
// the filling code rarely searches by name. The tree is left inactive, and Open is what shows it.
void build(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, ProfileUI::PanelDepth, 680.0f, 1180.0f);
    auto& screen = root.addComponent<ProfileUI>();
    screen.label_title = &LobbyParts::AddLabel(root, "Label_Title", {0.0f, 540.0f, 0.0f}, 300.0f, 30, 52);
    screen.sprite_face = &LobbyParts::AddSprite(root, "", "Sprite_Face", 120.0f, 120.0f, {-220.0f, 420.0f, 0.0f}, 52);
    // The frame has the same centre as the face, is 10 units larger each way and takes 53 against
    // the face's 52, so it borders the portrait.
    screen.sprite_levelicon = &LobbyParts::AddSprite(root, "", "Sprite_Frame", 130.0f, 130.0f, {-220.0f, 420.0f, 0.0f}, 53);
    screen.label_nick = &LobbyParts::AddLabel(root, "Label_Nick", {20.0f, 450.0f, 0.0f}, 300.0f, 26, 52);
    screen.label_id = &LobbyParts::AddLabel(root, "Label_ID", {20.0f, 400.0f, 0.0f}, 360.0f, 20, 52);
    screen.lable_pvpwincount = &LobbyParts::AddLabel(root, "Label_PvPWinCount", {20.0f, 360.0f, 0.0f}, 300.0f, 20, 52);
    // The three labels stand at x = -200, 0 and 200. Their order matters, because the fillings
    // address them by index.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Label_BaseInfo" + std::to_string(i);
        screen.labels_baseinfo.emplace_back(
            &LobbyParts::AddLabel(root, name.c_str(), {-200.0f + 200.0f * static_cast<float>(i), 280.0f, 0.0f}, 190.0f, 20, 52));
    }
    // Pointers to the three label lists let the loop below choose a list by place number; Set_Hero
    // uses the same arrangement when it writes the values.
    std::vector<engine::Ref<engine::ui::Label>>* heroLabels[3] = {&screen.labels_hero1, &screen.labels_hero2,
                                                                  &screen.labels_hero3};
    // Indexes count from 0 but object names from 1: place 0 is at x = -210 and makes "HeroPos1"
    // with "Label_Hero1_0" to "Label_Hero1_3".
    for (int place = 0; place < 3; ++place) {
        const float x = -210.0f + 210.0f * static_cast<float>(place);
        const std::string name = "HeroPos" + std::to_string(place + 1);
        screen.tfs_herocardpos.emplace_back(&WindowParts::AddObject(root, name.c_str(), {x, 120.0f, 0.0f}));
        // Four lines, 36 units apart, at y = -10, -46, -82 and -118. Set_Hero writes a hero's
        // numbers only when its list holds at least four labels.
        for (int line = 0; line < 4; ++line) {
            const std::string labelName = "Label_Hero" + std::to_string(place + 1) + "_" + std::to_string(line);
            heroLabels[place]->emplace_back(&LobbyParts::AddLabel(
                root, labelName.c_str(), {x, -10.0f - 36.0f * static_cast<float>(line), 0.0f}, 190.0f, 18, 52));
        }
    }
    // These two empty places are not stored in the component. ResultCard finds them by name, so
    // the names here and in Set_Equipment must stay the same.
    WindowParts::AddObject(root, "Weapon", {-120.0f, -330.0f, 0.0f});
    WindowParts::AddObject(root, "Symbol", {120.0f, -330.0f, 0.0f});
    const struct {
        const char* name;
        engine::Vector3 position;
        void (ProfileUI::*click)();
        bool mine;
    } buttons[] = {{"Button_NickChange", {250.0f, 450.0f, 0.0f}, &ProfileUI::OnClick_NinkChange, true},
                   {"Button_ProfileSet", {-220.0f, 330.0f, 0.0f}, &ProfileUI::OnClick_ProfileSet, true},
                   {"Button_CopyID", {250.0f, 400.0f, 0.0f}, &ProfileUI::OnClick_CopyID, false},
                   {"Button_Close", {300.0f, 550.0f, 0.0f}, &ProfileUI::OnClick_Close, false}};
    for (const auto& b : buttons) {
        auto& button = LobbyParts::AddButton(root, b.name, b.mine ? "Inven_Button" : "Popup_Button_Close", 90.0f, 50.0f,
                                             b.position, engine::Action<>(&screen, b.click));
        // Only the buttons that edit the profile are collected here. Copy and close stay outside
        // the list and so remain available on another player's profile.
        if (b.mine) {
            screen.gos_mybtn.emplace_back(&button.gameObject());
        }
    }
    root.setActive(false);
}

// Static initialisation ties the path to the build function, which is how the clone requested in
// Instance gets its contents.
const engine::TemplateRegistration registration(ProfileUI::TemplatePath, &build);

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

// Joins the three numbers with dashes: repeat 2, chapter 5 and stage 10 give "2-5-10".
std::string Progress(int repeat, int chapter, int stage)
{
    return std::to_string(repeat) + "-" + std::to_string(chapter) + "-" + std::to_string(stage);
}

// The first entry with the wanted purpose decides. A document without missions and a list without
// that purpose both give 0, so callers can add several purposes without checking each one.
double AchievementCount(const SC_UserInfo_ServerRead& document, ePurpose purpose)
{
    if (!document.Missions) {
        return 0.0;
    }
    for (const SC_Achievement_ServerRead& achievement : document.Missions->Achievement) {
        if (achievement.Purpose == purpose) {
            return achievement.Count;
        }
    }
    return 0.0;
}

}  // namespace

// Makes the screen only while the stored reference is empty. The result can be null if no clone
// comes back, which is why callers test it.
ProfileUI* ProfileUI::Instance()
{
    engine::Ref<ProfileUI>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<ProfileUI>(VoUtil::Get_Clone<ProfileUI>(TemplatePath));
    }
    return ins.get();
}

void ProfileUI::Awake()
{
    ProfileButtonsBase::Awake();
    // Registering itself here makes Instance return this object however it came to be created,
    // instead of cloning a second screen.
    instance().get() = engine::Ref<ProfileUI>(this);
}

void ProfileUI::Open()
{
    gameObject().setActive(true);
    // The action is built from this object and OnClick_Close, the same pair that OnClick_Close
    // hands over for removal; both places must change together.
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &ProfileUI::OnClick_Close));
    if (SoundManager* sound = SoundManager::Instance()) {
        // Music is lowered to 0.25 while the profile is open, and OnClick_Close sets it to 0.5.
        sound->SetBGMVolum(0.25f);
    }
    // What was marked before the screen opened goes now, so that nothing marked earlier is dropped.
    ServerSaveBase::Send_ServerSave();
}

void ProfileUI::Set()
{
    Open();
    Set_Profile();
}

void ProfileUI::Set(const std::string& playerId, const SC_UserInfo_ServerRead& document)
{
    Open();
    Set_Profile(playerId, document);
}

std::vector<const PlayerData*> ProfileUI::PartyOrder(const std::vector<SC_PC>& records)
{
    std::vector<const PlayerData*> rows;
    const Table_Player* table = Table_Player::Instance();
    for (const SC_PC& record : records) {
        // Records that are not equipped are no part of the party, and without a table no row can
        // be found, so the result is then empty.
        if (!record.Equip || table == nullptr) {
            continue;
        }
        if (const PlayerData* row = table->Get_PlayerData(record.CardIndex)) {
            rows.push_back(row);
        }
    }
    // The comparison stays a strict ordering: rows equal in Main and Job compare false both ways,
    // and the stable sort keeps them in record order. A main hero with Job 1 beside companions
    // with Job 2 and Job 4 gives main, 4, 2.
    std::stable_sort(rows.begin(), rows.end(), [](const PlayerData* a, const PlayerData* b) {
        if (a->Main != b->Main) {
            return a->Main;
        }
        return a->Job > b->Job;
    });
    return rows;
}

void ProfileUI::Set_Profile()
{
    for (const engine::Ref<engine::SceneObject>& button : gos_mybtn) {
        if (button) {
            button->setActive(true);
        }
    }
    SetText(label_title, "내 정보");
    // Must be set before the Update call at the end of this method, which returns at once while
    // MyInfo is false.
    MyInfo = true;
    PlayerID = ServerInfo::Backend().playerId();
    SetText(label_id, "ID : " + PlayerID);
    ServerInfo* server = ServerInfo::Instance();
    // Without a loaded document the title, the id and the buttons are already set, and the
    // remaining fields keep the text they had.
    if (!server->m_UserInfo || !server->m_UserInfo->Common) {
        return;
    }
    const SC_Common& common = *server->m_UserInfo->Common;
    Set_PvPWinCount(common.PvPWinCount);
    if (!labels_baseinfo.empty()) {
        SetText(labels_baseinfo[0], Progress(common.Repeat, common.MaxChapter, common.MaxStage));
    }
    SetText(label_nick, common.ProfileName);
    if (sprite_face) {
        sprite_face->setSpriteName(RankUICard::ProfileIcon(common.ProfileHeroID));
    }
    if (sprite_levelicon) {
        sprite_levelicon->setSpriteName(RankUICard::ProfileIcon(common.ProfileFrameID));
    }
    // Set_Party takes a modifiable reference, so the fallback has to be a named list. When the
    // document has heroes, the reference goes to its own list and not to a copy, and the cards
    // receive pointers to those live records.
    std::vector<SC_PC> none;
    Set_Party(server->m_UserInfo->PC ? *server->m_UserInfo->PC : none, true);
    Set_Equipment(common.Equip_Weapon_Seq, common.Equip_Symbol_Seq);
    // Fills the kill count and the play time now rather than leaving them for the next frame.
    Update();
}

void ProfileUI::Set_Profile(const std::string& playerId, const SC_UserInfo_ServerRead& document)
{
    PlayerID = playerId;
    // The caller's document is only a reference, so a copy is kept. ServerInfo shares ownership of
    // the same copy, and it lives as long as either side holds it.
    m_UserInfo = std::make_shared<SC_UserInfo_ServerRead>(document);
    ServerInfo* server = ServerInfo::Instance();
    server->m_EnemyUserInfo = m_UserInfo;
    SetText(label_title, "상대 정보");
    for (const engine::Ref<engine::SceneObject>& button : gos_mybtn) {
        if (button) {
            button->setActive(false);
        }
    }
    MyInfo = false;
    // Hides the first nine characters: "1234567890AB" is shown as "*********0AB". The length test
    // is needed because substr throws when its start lies beyond the end; ids of nine characters
    // or fewer show the asterisks alone.
    SetText(label_id, "*********" + (playerId.size() > 9 ? playerId.substr(9) : std::string()));
    // Stands in for a missing Common part, so the fields below show default values instead of
    // those of the player viewed before. It is a named local because `common` refers to it until
    // the method ends.
    const SC_Common_ServerRead empty;
    const SC_Common_ServerRead& common = document.Common ? *document.Common : empty;
    Set_PvPWinCount(common.PvPWinCount);
    SetText(label_nick, common.ProfileName);
    if (sprite_face) {
        sprite_face->setSpriteName(RankUICard::ProfileIcon(common.ProfileHeroID));
    }
    if (sprite_levelicon) {
        sprite_levelicon->setSpriteName(RankUICard::ProfileIcon(common.ProfileFrameID));
    }
    // All three are written here, since Update leaves another player's profile alone.
    if (labels_baseinfo.size() >= 3) {
        SetText(labels_baseinfo[0], Progress(common.Repeat, common.MaxChapter, common.MaxStage));
        // Ordinary and boss kills are shown as one total: 120 and 5 give 125.
        SetText(labels_baseinfo[1], VoUtil::GetStringNum(AchievementCount(document, ePurpose::MonsterKill) +
                                                             AchievementCount(document, ePurpose::BossKill),
                                                         true));
        SetText(labels_baseinfo[2], VoUtil::Get_TimeText_HMS2(engine::TimeSpan::FromSeconds(common.PlayTime)));
    }
    std::vector<SC_PC> records;
    if (document.PC) {
        for (const SC_PC_ServerRead& hero : *document.PC) {
            records.push_back(hero.Get());
        }
    }
    // The cards keep pointers into this member, so it must not be resized or replaced without
    // filling them again. The assignment discards the previous player's records, and Set_Party
    // therefore follows directly to give the cards new ones.
    m_EnemyPC = std::move(records);
    Set_Party(m_EnemyPC, false);
    Set_Equipment(common.Equip_Weapon_Seq, common.Equip_Symbol_Seq);
}

void ProfileUI::Set_Party(std::vector<SC_PC>& records, bool own)
{
    const std::vector<const PlayerData*> party = PartyOrder(records);
    // Places 2 and 3 start from a dash, so a smaller party does not show the numbers of companions
    // from an earlier filling.
    for (auto* labels : {&labels_hero2, &labels_hero3}) {
        for (const engine::Ref<engine::ui::Label>& label : *labels) {
            SetText(label, "-");
        }
    }
    // A place the party does not reach drops the card of an earlier, larger party.
    for (std::size_t place = party.size(); place < tfs_herocardpos.size(); ++place) {
        // A holder with exactly one child is taken to contain the card that Set_Hero cloned into
        // it; anything else counts as having no card.
        engine::Transform* holder = tfs_herocardpos[place] ? &tfs_herocardpos[place]->transform() : nullptr;
        HeroCard* card = holder != nullptr && holder->childCount() == 1 ? holder->getChild(0)->gameObject().getComponent<HeroCard>()
                                                                        : nullptr;
        if (card != nullptr) {
            // The unused card is given null for its hero and record, then hidden but not
            // destroyed. Set_Hero finds it again under the holder when a larger party needs the
            // place.
            card->Set(nullptr, {}, {}, nullptr, nullptr);
            card->gameObject().setActive(false);
        }
    }
    // At most three rows are shown. They are filled in ascending order, so a main hero, sorted to
    // the front by PartyOrder, is set up before the companions that read it.
    for (std::size_t place = 0; place < party.size() && place < 3; ++place) {
        Set_Hero(records, *party[place], place, own);
    }
}

// Fills one place in two parts: the card shows the row and its record, and the four labels show
// values read from an actor. The own party has live actors to read; for another player one is made
// just for this.
void ProfileUI::Set_Hero(std::vector<SC_PC>& records, const PlayerData& row, std::size_t place, bool own)
{
    SC_PC* record = nullptr;
    // Links the table row back to its record by id. The pointer refers into the caller's list, and
    // the first match wins.
    for (SC_PC& candidate : records) {
        if (candidate.CardIndex == row.Player) {
            record = &candidate;
            break;
        }
    }
    if (place < tfs_herocardpos.size() && tfs_herocardpos[place]) {
        engine::Transform& holder = tfs_herocardpos[place]->transform();
        HeroCard* card = holder.childCount() == 1 ? holder.getChild(0)->gameObject().getComponent<HeroCard>() : nullptr;
        // Cloned once per place; later fillings find this card as the only child and just set it
        // again.
        if (card == nullptr) {
            card = VoUtil::Get_Clone<HeroCard>(go_herocard, &holder);
            // The profile's cards only show their hero: a tap must not select it on the hero page.
            engine::ui::EventListener* tap =
                card != nullptr && card->sprite_bg ? card->sprite_bg->gameObject().getComponent<engine::ui::EventListener>() : nullptr;
            if (tap != nullptr) {
                tap->setEnabled(false);
            }
        }
        if (card != nullptr) {
            card->gameObject().setActive(true);
            card->Set(&row, {}, {}, nullptr, record);
        }
    }
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    PCActor* actor = nullptr;
    engine::SceneObject* made = nullptr;
    // The own hero's numbers come from the actor in the current combat. With no combat driver
    // there is no actor, and the labels are left as they are.
    if (own) {
        actor = driver != nullptr ? driver->GetPcActor(row.Player) : nullptr;
    } else if (record != nullptr) {
        // Another player's hero has no actor to ask, so one is created from the row's Prefap and
        // initialised with that player's record to obtain the same kind of numbers.
        made = VoUtil::Get_Clone("PC/Prefaps/" + row.Prefap, nullptr, std::nullopt, engine::Vector3::zero());
        actor = made != nullptr ? made->getComponent<PCActor>() : nullptr;
        if (actor != nullptr) {
            // The enemy mark and the disabling come before the initialisation, so the actor is
            // already in that state when its record is applied.
            actor->m_bEnemy = true;
            actor->setEnabled(false);
            actor->Init_EnemyUseOnlyOnce(&row, *record);
            // Companions are initialised by later calls and read the main hero, so the driver is
            // told about it here.
            if (actor->m_bHero && driver != nullptr) {
                driver->m_pEnemyHero = actor;
            }
        }
    }
    std::vector<engine::Ref<engine::ui::Label>>* labels[3] = {&labels_hero1, &labels_hero2, &labels_hero3};
    // The place and the label count are checked before indexing. Critical chance and critical
    // damage get a percent sign, while attack and HP stay plain numbers.
    if (actor != nullptr && place < 3 && labels[place]->size() >= 4) {
        std::vector<engine::Ref<engine::ui::Label>>& line = *labels[place];
        SetText(line[0], VoUtil::GetStringNum(actor->GetUIAttack(0), true));
        SetText(line[1], VoUtil::GetStringNum(actor->GetUIHP(0), true));
        SetText(line[2], VoUtil::GetStringNum(actor->GetUICriRatio(), true) + "%");
        SetText(line[3], VoUtil::GetStringNum(actor->GetUICriDmgRatio(), true) + "%");
    }
    // Only the actor created in this call is removed. For the own party `made` stays null, so the
    // combat's own actor is left alone.
    if (made != nullptr) {
        // Destroyed at the end of the frame, after the companions have read the main hero.
        world().destroy(*made);
    }
}

// Takes the member by reference so that it can store the new card in it. If the named place or the
// clone is missing, the member stays empty, null is returned and the next call tries again.
DrawlotsHeroCard* ProfileUI::ResultCard(engine::Ref<DrawlotsHeroCard>& card, const char* name)
{
    if (!card) {
        engine::SceneObject* place = gameObject().findChild(name);
        card = engine::Ref<DrawlotsHeroCard>(
            place != nullptr ? VoUtil::Get_Clone<DrawlotsHeroCard>(DrawlotsHeroCard::TemplatePath, &place->transform()) : nullptr);
        // The card's front has a panel of its own (for the turn); it draws above the screen's.
        engine::SceneObject* front = card ? card->gos_backandfront[1].get() : nullptr;
        if (engine::ui::Panel* panel = front != nullptr ? front->getComponent<engine::ui::Panel>() : nullptr) {
            panel->setDepth(PanelDepth + 1);
        }
    }
    return card.get();
}

void ProfileUI::Set_Equipment(const std::string& weaponName, const std::string& symbolName)
{
    // Another player's names are outside input: a name without a row hides its card.
    const Table_PcWeapon* weapons = Table_PcWeapon::Instance();
    const Table_PcSymbol* symbols = Table_PcSymbol::Instance();
    // A name becomes an enum value and then a table row. If the name is unknown, the table is
    // absent or the row is missing, the row pointer ends up null.
    const auto weaponId = EnumFromName<ePcWeapon>(weaponName);
    const auto symbolId = EnumFromName<ePcSymbol>(symbolName);
    const PcWeaponData* weaponRow = weaponId && weapons != nullptr ? weapons->GetPcWeaponData(*weaponId) : nullptr;
    const PcSymbolData* symbolRow = symbolId && symbols != nullptr ? symbols->Get_PcSymbolData(*symbolId) : nullptr;
    if (DrawlotsHeroCard* card = ResultCard(weapon, "Weapon")) {
        // The active state follows the row on every filling, so a card hidden for one player comes
        // back for the next. It is switched on before its contents are set and its turn is played.
        card->gameObject().setActive(weaponRow != nullptr);
        if (weaponRow != nullptr) {
            card->Set(*weaponRow, ResultCardScale);
            card->Anim_Turn();
            card->Turn_Complete();
        }
    }
    if (DrawlotsHeroCard* card = ResultCard(symbol, "Symbol")) {
        card->gameObject().setActive(symbolRow != nullptr);
        if (symbolRow != nullptr) {
            card->Set(*symbolRow, ResultCardScale);
            card->Turn_Complete();
            card->Anim_Turn();
        }
    }
}

// Keeps the kill total and play time current while the own profile is open; Set_Profile also calls
// it directly. The document is tested again because this runs apart from that filling.
void ProfileUI::Update()
{
    if (!MyInfo || labels_baseinfo.size() < 3) {
        return;
    }
    const ServerInfo* server = ServerInfo::Instance();
    if (!server->m_UserInfo || !server->m_UserInfo->Common) {
        return;
    }
    SetText(labels_baseinfo[1], VoUtil::GetStringNum(VoUtil::Get_MyAchievemnetCount(ePurpose::MonsterKill) +
                                                         VoUtil::Get_MyAchievemnetCount(ePurpose::BossKill),
                                                     true));
    SetText(labels_baseinfo[2],
            VoUtil::Get_TimeText_HMS2(engine::TimeSpan::FromSeconds(server->m_UserInfo->Common->PlayTime)));
}

void ProfileUI::Set_PvPWinCount(int count)
{
    // {0} is replaced by the count, so 7 gives "PvP 우승 7회".
    SetText(lable_pvpwincount, VoUtil::Format("PvP 우승 {0}회", count));
}

void ProfileUI::OnClick_NinkChange()
{
    if (NicknameChange* nickname = NicknameChange::Instance()) {
        nickname->Set();
    }
}

void ProfileUI::OnClick_ProfileSet()
{
    const ServerInfo* server = ServerInfo::Instance();
    const Table_Quest* quests = Table_Quest::Instance();
    const QuestTableData* quest = server->m_UserInfo && server->m_UserInfo->Common && quests != nullptr
                                      ? quests->Get_QuestData(server->m_UserInfo->Common->QuestID)
                                      : nullptr;
    // The test is a range over the enum, so it depends on the order of its values: a purpose added
    // between ShowAD and Tutorial24 is blocked too. With no document, table or quest row, the
    // pointer is null and the screen opens.
    if (quest != nullptr && quest->Purpose >= ePurpose::ShowAD && quest->Purpose <= ePurpose::Tutorial24) {
        if (ToastManager* toast = ToastManager::Instance()) {
            toast->Set_Toast("25번 가이드 퀘스트까지 진행 해주세요.");
        }
        return;
    }
    if (ProfileSetUI* collection = ProfileSetUI::Instance()) {
        collection->Set();
    }
}

void ProfileUI::OnClick_CopyID()
{
    // Copies the text as displayed: the own profile gives "ID : " and the id, another player's
    // gives the masked form. Without a label the clipboard receives an empty string.
    services::Services::of(world()).clipboard().setText(label_id ? label_id->text() : std::string());
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast("ID가 클립보드에 복사되었습니다.");
    }
}

void ProfileUI::Open_OtherPlayer(const std::string& playerId, engine::Component& owner, bool& busy)
{
    if (busy) {
        return;
    }
    busy = true;
    // The callbacks run later and need an address to clear. It points inside the owner, so it may
    // be used only while `holder` still refers to a living owner.
    bool* flag = &busy;
    const engine::Ref<engine::Component> holder(&owner);
    // The id is captured by value because the caller's string may be gone when the answer arrives.
    // The screen is requested only on success, so a failed request opens nothing.
    ServerInfo::Instance()->Get_OtherPlayerInfo(
        playerId,
        [holder, flag, playerId](const SC_UserInfo_ServerRead& document) {
            if (!holder) {
                return;
            }
            *flag = false;
            if (ProfileUI* profile = Instance()) {
                profile->Set(playerId, document);
            }
        },
        [holder, flag] {
            if (holder) {
                *flag = false;
            }
        });
}

void ProfileUI::OnClick_Close()
{
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &ProfileUI::OnClick_Close));
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    // Asked before the send below, while the changes marked on this screen are still waiting.
    if (ServerSaveBase::ExistSave()) {
        ServerInfo::Instance()->Set_DisplayName(nullptr);
    }
    ServerSaveBase::Send_ServerSave();
}
