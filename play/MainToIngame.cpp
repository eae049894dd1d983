// The driver's wake-up, roster, party and queries.

#include "play/MainToIngame.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "account/MenuPageBase.h"
#include "account/RejoinReward.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "combat/actions/HPSliderBase.h"
#include "data/PlayerData.h"
#include "data/TableBase.h"
#include "data/Table_Player.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "play/InGameMenu.h"
#include "play/InGameUIMgr.h"
#include "play/PvPMgr.h"

namespace {

constexpr float TalkSeconds = 1.2f;
/// Roster index of the main hero, hero 13.
constexpr int MainHeroIndex = 12;
/// The swap pair of the second form skill: hero 24 and the entry after it.
constexpr int SwapPairHero = 24;
constexpr int SwapPairForm = 25;
// SetJoin refuses a join beyond this number, and ResetJoinHeroes fills the party up to it.
constexpr int MaxParty = 3;

void Talk(PCActor* actor, const char* text)
{
    if (actor != nullptr) {
        if (HPSliderBase* bar = actor->m_HPSlider.get()) {
            bar->SetTalk(text, TalkSeconds);
        }
    }
}

/// The account's record of hero id, or null.
SC_PC* Record(int id)
{
    // Ids start at 1 and the list at 0, so hero 5 is entry 4. This relies on the list being in id
    // order. An id past its end, such as that of an alternate form, has no record and gives null.
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->PC || id < 1 || id > static_cast<int>(account->PC->size())) {
        return nullptr;
    }
    return &(*account->PC)[static_cast<std::size_t>(id - 1)];
}

/// The stand-in account of a scene started without a log-in: heroes 5, 10 and 13 held, nobody joined.
std::shared_ptr<SC_UserInfo> PlaceholderAccount()
{
    auto account = std::make_shared<SC_UserInfo>();
    account->Common = std::make_shared<SC_Common>();
    account->Common->Stage = 1;
    // Chapter 1 and repeat 1: chapter 0 names a map that does not exist and the start would wait for ever.
    account->Common->Chapter = 1;
    account->Common->Repeat = 1;
    account->Common->Money_Gold = 0.0;
    account->Common->Money_Gem = 0.0;
    account->Common->Equip_Weapon_Seq = "LSword_000";
    account->PC = std::make_shared<SC_UserInfo::PCList>();
    // All 13 records are created, held or not, because Record and the roster find a hero by
    // position. Leaving some out would shift hero 13 away from entry 12.
    for (int id = 1; id <= 13; ++id) {
        SC_PC pc;
        pc.CardIndex = id;
        pc.Level = 1;
        pc.Amount = id == 5 || id == 10 || id == 13 ? 1.0 : 0.0;
        account->PC->push_back(pc);
    }
    account->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
    account->Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
    account->Relics = std::make_shared<SC_UserInfo::RelicMap>();
    return account;
}

bool Shown(const PCActor* actor)
{
    return actor != nullptr && actor->gameObject().activeSelf();
}

}  // namespace

// ------------------------------------------------------------------------------------------ scene

void MainToIngame::RegisterScene(engine::World& world)
{
    world.registerScene(SceneName, [](engine::Scene&) {
        // The world is fetched when the scene is built, not captured at registration, so the
        // callback holds no reference that could go stale.
        engine::World& w = engine::World::current();
        engine::SceneObject& camera = w.createObject("InGameCamera");
        camera.setTag(engine::Camera::MainCameraTag);
        camera.addComponent<engine::Camera>().setFieldOfView(27.0f);
        engine::SceneObject& object = w.createObject("MainToIngame");
        // Kept inactive while the driver is set up, so that its Awake does not run before the
        // camera and its offset are in place.
        object.setActive(false);
        auto& driver = object.addComponent<MainToIngame>();
        driver.tf_camera = engine::Ref<engine::SceneObject>(&camera);
        // The maps' roads run toward +x: the camera stands behind the party and looks down the road.
        driver.m_fCameraX = -20.0f;
        object.setActive(true);
    });
}

// Gives null when there is no current driver, and also when the current one is of another type.
MainToIngame* MainToIngame::Instance()
{
    return dynamic_cast<MainToIngame*>(MainToIngameBase::Current());
}

MainToIngame::MainToIngame()
{
    curMap = 0;
    // Registers the method under the name that Awake passes to invokeRepeating.
    addMethod("InternetConnected", &MainToIngame::InternetConnected);
}

void MainToIngame::Awake()
{
    MainToIngameCombatBase::Awake();
    m_iSelectPc = -1;
    ServerInfo* server = ServerInfo::Instance();
    if (!server->m_UserInfo) {
        server->m_UserInfo = PlaceholderAccount();
        list_UsePc = {13, 5, 10};
    }
    SC_UserInfo& account = *server->m_UserInfo;
    // The HUD is created before the party is put together, because SetJoin refreshes it through
    // InGameUIMgr::Instance.
    world().instantiate(HudPath);
    if (TableBase* tables = TableBase::Instance()) {
        tables->transform().setLocalPosition(engine::Vector3::zero());
    }

    const Table_Player* players = Table_Player::Instance();
    const std::size_t heroes = account.PC ? account.PC->size() : 0;
    for (std::size_t i = 0; i < heroes; ++i) {
        const SC_PC& pc = (*account.PC)[i];
        // A missing row leaves the model null, and a missing model leaves the actor null, so the
        // one test below catches each failure.
        const PlayerData* row = players != nullptr ? players->Get_PlayerData(pc.CardIndex) : nullptr;
        engine::SceneObject* model = row != nullptr ? world().instantiate("PC/Prefaps/" + row->Prefap) : nullptr;
        PCActor* actor = model != nullptr ? model->getComponent<PCActor>() : nullptr;
        if (actor == nullptr) {
            // The roster keeps hero h at h - 1: a hero without its row or model holds an empty place.
            world().log().error("MainToIngame: hero " + std::to_string(pc.CardIndex) + " has no hero row or model");
            if (model != nullptr) {
                world().destroy(*model);
            }
            m_listPc.emplace_back();
            continue;
        }
        model->transform().setLocalScale(engine::Vector3(row->Scale, row->Scale, row->Scale));
        // Taken before the push, so the number equals the actor's own place in the roster.
        actor->m_iPcCount = static_cast<int>(m_listPc.size());
        m_listPc.emplace_back(actor);
        if (actor->m_bHero) {
            m_iSelectPc = static_cast<int>(i);
            m_iHeroPc = static_cast<int>(i);
        }
        // Models start hidden; joining the party is what shows them.
        model->setActive(false);
    }

    ResetJoinHeroes();
    // Loops over a copy, so a change to the party during Init cannot upset the iteration.
    for (const int id : std::vector<int>(list_UsePc)) {
        if (PCActor* actor = Pc(id - 1)) {
            actor->gameObject().setActive(true);
            actor->Init(false);
        }
    }
    // The order of these two calls matters. With 24 heroes, the first form lands at index 24,
    // which is id 25 or SwapPairForm, and the second becomes the last entry, where ResetJoinHeroes
    // looks for the main hero's other form.
    AddAlternateForm("AngelKnight_Black", SwapPairHero);
    AddAlternateForm("Ekard_Evolution", MainHeroIndex + 1);

    // A _curMap of -1 means no map was asked for, so the account's chapter decides, or 0 without
    // one.
    curMap = _curMap != -1 ? _curMap : (account.Common ? account.Common->Chapter : 0);
    const engine::Vector3 p = StartPosition();
    for (std::size_t k = 0; k < m_listPc.size(); ++k) {
        if (PCActor* actor = m_listPc[k].get()) {
            // The main hero stands on the start point and the others beside it on the x axis, even
            // places at +2 and odd ones at -2.
            const engine::Vector3 side(k % 2 == 0 ? 2.0f : -2.0f, 0.0f, 0.0f);
            actor->transform().setLocalPosition(actor->m_bHero ? p : p + side);
        }
    }
    // MainStart is given a stage counted from 0, so stage 1 of the account is passed as 0.
    MainStart((account.Common ? account.Common->Stage : 1) - 1);
    invokeRepeating("InternetConnected", 1.0f, 1.0f);
    Single::Coroutine()->WaitTime(engine::Action<>([] {
                                      // Both objects are looked up when the three seconds are
                                      // over, not now, and either may be absent by then.
                                      if (RejoinReward* reward = RejoinReward::Instance()) {
                                          reward->Set();
                                      }
                                      if (ServerInfo* s = ServerInfo::Instance()) {
                                          s->StartUpdateReJoin();
                                      }
                                  }),
                                  3.0f);

    // Automatic skills are on only if the stored setting is exactly 1; no setting means off. The
    // HUD mark and the selected hero get the same value, so they agree from the start.
    const bool autoSkill = world().prefs().getInt("AutoSkill", 0) == 1;
    if (InGameUIMgr* hud = InGameUIMgr::Instance(); hud != nullptr && hud->goAutoSkill) {
        hud->goAutoSkill->setActive(autoSkill);
    }
    if (PCActor* main = GetMainPcActor(false)) {
        main->m_bAutoSkill = autoSkill;
    }
}

// Appends a second model of a hero at the end of the roster. The hero row serves only for its
// scale, and without one the scale is 1.
void MainToIngame::AddAlternateForm(const std::string& model, int scaleRow)
{
    const Table_Player* players = Table_Player::Instance();
    const PlayerData* row = players != nullptr ? players->Get_PlayerData(scaleRow) : nullptr;
    engine::SceneObject* object = world().instantiate("PC/Prefaps/" + model);
    PCActor* actor = object != nullptr ? object->getComponent<PCActor>() : nullptr;
    if (actor == nullptr) {
        world().log().error("MainToIngame: no alternate form \"" + model + "\"");
        // An empty place is still added, so a form that comes after it keeps its expected index.
        m_listPc.emplace_back();
        return;
    }
    const float scale = row != nullptr ? row->Scale : 1.0f;
    object->transform().setLocalScale(engine::Vector3(scale, scale, scale));
    actor->m_iPcCount = static_cast<int>(m_listPc.size());
    actor->m_bTransformation = true;
    m_listPc.emplace_back(actor);
    // The size already includes this form, so one that lands in the fourth place or later starts
    // hidden.
    if (m_listPc.size() > 3) {
        object->setActive(false);
    }
}

// Takes a roster index, not a hero id, so callers with an id pass id - 1. Id 0 becomes -1 and
// gives null, as does an empty place.
PCActor* MainToIngame::Pc(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_listPc.size())) {
        return nullptr;
    }
    return m_listPc[static_cast<std::size_t>(index)].get();
}

// Leaves out the last two entries, which hold the alternate forms once Awake has added them: 26
// entries give 24. A roster of fewer than two gives 0.
int MainToIngame::HeroCount() const
{
    return std::max(static_cast<int>(m_listPc.size()) - 2, 0);
}

// ------------------------------------------------------------------------------------------ party

void MainToIngame::ResetJoinHeroes()
{
    // Builds the party anew: first the heroes marked to join automatically, then, for the places
    // left, the strongest ones held.
    std::vector<int> joins;
    if (const SC_UserInfo* account = ServerInfo::Account(); account != nullptr && account->PC) {
        for (const SC_PC& pc : *account->PC) {
            if (pc.AutoJoin) {
                joins.push_back(pc.CardIndex);
            }
        }
    }
    // A damaged account may mark more than three: the main hero stays, the first others go.
    while (static_cast<int>(joins.size()) > MaxParty) {
        const auto other = std::find_if(joins.begin(), joins.end(), [](int id) { return id != MainHeroIndex + 1; });
        // With 2, 7, 13 and 20 marked, hero 2 is removed and 7, 13 and 20 remain.
        joins.erase(other);
    }
    // The old party has to go first, since SetJoin turns joins away while the list is full.
    ReSetUsePc();
    for (const int id : joins) {
        bool show = true;
        if (id == MainHeroIndex + 1) {
            const int last = static_cast<int>(m_listPc.size()) - 1;
            // ReSetUsePc hides only the ids in the party list, so a form in the last place can
            // still be out. It then stays the selected actor, and hero 13 joins with its own model
            // hidden.
            if (Shown(Pc(last))) {
                m_iSelectPc = last;
                show = false;
            } else {
                m_iSelectPc = MainHeroIndex;
            }
        }
        SetJoin(id, true, engine::Vector3::zero());
        if (PCActor* actor = Pc(id - 1)) {
            // Comes after SetJoin, which switches the model on regardless.
            actor->gameObject().setActive(show);
        }
    }
    // Worked out before the loop because each join makes the list longer. With one hero joined
    // there are two attempts.
    const int attempts = MaxParty - static_cast<int>(list_UsePc.size());
    for (int attempt = 0; attempt < attempts; ++attempt) {
        PCActor* best = nullptr;
        SC_PC* bestRecord = nullptr;
        double bestAttack = 0.0;
        for (int k = 0; k < HeroCount(); ++k) {
            PCActor* actor = Pc(k);
            SC_PC* record = actor != nullptr ? Record(actor->m_iPcIndex) : nullptr;
            // Heroes already in the party are passed over through their Equip mark. The comparison
            // is strict, so on equal attack the earlier hero wins, and one with no attack is never
            // chosen.
            if (record != nullptr && record->Obtained && !record->Equip && actor->Get_Attack() > bestAttack) {
                best = actor;
                bestRecord = record;
                bestAttack = actor->Get_Attack();
            }
        }
        if (best == nullptr) {
            break;
        }
        // The mark keeps the next attempt from choosing the same hero again.
        bestRecord->Set_Equip(true);
        SetJoin(best->m_iPcIndex, true, engine::Vector3::zero());
    }
}

// Clears the party by hand instead of calling SetJoin with false, which would erase from the very
// list this loop walks. The selection falls back to the main hero.
void MainToIngame::ReSetUsePc()
{
    for (const int id : list_UsePc) {
        if (SC_PC* record = Record(id)) {
            record->Set_Equip(false);
        }
        if (PCActor* actor = Pc(id - 1)) {
            actor->gameObject().setActive(false);
        }
    }
    list_UsePc.clear();
    m_iSelectPc = MainHeroIndex;
}

// Adds a hero to the party or takes it out, keeping the model, the account's Equip mark and the id
// list in step. iPlayer is a hero id counted from 1. A join into a full party changes nothing.
void MainToIngame::SetJoin(int iPlayer, bool bJoin, engine::Vector3 vPos)
{
    if (bJoin && static_cast<int>(list_UsePc.size()) >= MaxParty) {
        return;
    }
    PCActor* actor = Pc(iPlayer - 1);
    if (bJoin && actor == nullptr) {
        // An id outside the roster (an empty duel deck place) joins nobody.
        return;
    }
    if (actor != nullptr) {
        actor->gameObject().setActive(bJoin);
    }
    if (SC_PC* record = Record(iPlayer)) {
        record->Set_Equip(bJoin);
    }
    if (bJoin) {
        list_UsePc.push_back(iPlayer);
        if (actor != nullptr) {
            engine::Vector3 place = vPos;
            // A zero vector means that no place was given: the hero then appears at the selected
            // actor, raised by 0.05. The world origin itself therefore cannot be asked for.
            if (vPos == engine::Vector3::zero()) {
                const PCActor* followed = Pc(m_iSelectPc);
                place = (followed != nullptr ? followed->transform().localPosition() : engine::Vector3::zero()) +
                        engine::Vector3(0.0f, 0.05f, 0.0f);
            }
            engine::NavAgent* agent = actor->m_pNavi.get();
            if (agent != nullptr) {
                // The agent is off while the position is set, so it does not hold the actor to its
                // old place, and it starts again from the new one.
                agent->setEnabled(false);
            }
            actor->transform().setLocalPosition(place);
            if (agent != nullptr) {
                agent->setEnabled(true);
            }
            actor->m_cAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        }
    } else {
        // The form and hero 24 are a pair, so taking out id 25 hides the model of hero 24 as well.
        if (iPlayer == SwapPairForm) {
            if (PCActor* pair = Pc(SwapPairHero - 1)) {
                pair->gameObject().setActive(false);
            }
        }
        const auto it = std::find(list_UsePc.begin(), list_UsePc.end(), iPlayer);
        // Taking out a hero who is not in the party leaves the list unchanged.
        if (it != list_UsePc.end()) {
            list_UsePc.erase(it);
        }
    }
    // The HUD and the hero page are refreshed last, when the list and the marks already hold the
    // new party.
    if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
        hud->ReSetPlayerUI(false);
    }
    if (const InGameMenu* menu = InGameMenu::Get()) {
        if (MenuPageBase* heroes = menu->Page(InGameMenuList::Hero)) {
            heroes->ReSetHeroCard();
        }
    }
}

// iPC is a roster index, not a hero id. The old selection is saved before it is overwritten, and
// the camera timer starts again from zero.
void MainToIngame::SelectPc(int iPC)
{
    m_iBeforeSelectPc = m_iSelectPc;
    m_iSelectPc = iPC;
    m_fCameraPosTime = 0.0f;
    Talk(Pc(iPC), "이젠 내가 대장!!");
}

void MainToIngame::Assemble()
{
    PCActor* followed = Pc(m_iSelectPc);
    Talk(followed, "모두 집합!!");
    for (const auto& ref : m_listPc) {
        PCActor* actor = ref.get();
        // The selected actor calls the others and keeps its own state. The loop covers the whole
        // roster, hidden models included.
        if (actor == nullptr || actor == followed) {
            continue;
        }
        actor->m_cAction->ChangeToState(eAction::Assemble, 0.2f, eAction::None);
        Talk(actor, "집합!!!");
    }
}

// ------------------------------------------------------------------------------------------ queries

PCActor* MainToIngame::GetMainPcActor(bool bEnemy)
{
    if (bEnemy) {
        return m_pEnemyHero.get();
    }
    return Pc(m_iSelectPc);
}

namespace {

// The map is filled on the first call that finds it empty and reused after that. A later change to
// the list shows up only once the map has been cleared. Keys are list indexes, and an empty place
// keeps its key with an empty reference.
const std::map<int, engine::Ref<Actor>>& Cached(std::map<int, engine::Ref<Actor>>& cache,
                                                const std::vector<engine::Ref<PCActor>>& list)
{
    if (cache.empty()) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            cache[static_cast<int>(k)] = engine::Ref<Actor>(list[k].get());
        }
    }
    return cache;
}

}  // namespace

const std::map<int, engine::Ref<Actor>>& MainToIngame::Get_PC_List()
{
    return Cached(m_dicPc, m_listPc);
}

const std::map<int, engine::Ref<Actor>>& MainToIngame::Get_EnemyList()
{
    return Cached(m_dicEnemy, m_listEnemyPc);
}

const std::map<int, engine::Ref<Actor>>* MainToIngame::GetPcDictionary(bool bOpponent)
{
    // Points at a map the driver owns, so it is not null and the caller must not delete it.
    return bOpponent ? &Get_EnemyList() : &Get_PC_List();
}

std::vector<PCActorBase*> MainToIngame::GetPcList(bool bOpponent)
{
    std::vector<PCActorBase*> out;
    for (const auto& ref : bOpponent ? m_listEnemyPc : m_listPc) {
        // Empty places are passed on as null to keep the indexes in line with the roster, so
        // callers must test each entry.
        out.push_back(ref.get());
    }
    return out;
}

void MainToIngame::HerosHeal(bool bEnemy, float fRatio)
{
    for (const auto& ref : bEnemy ? m_listEnemyPc : m_listPc) {
        PCActor* actor = ref.get();
        // Hidden actors are outside the fight, and the dead are skipped so that a heal does not
        // give them health again.
        if (actor == nullptr || !actor->gameObject().activeSelf() || actor->m_cAction->IsState(eAction::Die)) {
            continue;
        }
        actor->SetHp(fRatio);
    }
}

int MainToIngame::GetSelectPc(bool bEnemy)
{
    if (bEnemy) {
        const PvPMgr* duel = PvPMgr::Instance();
        // Without a duel there is no enemy selection, which -1 stands for.
        return duel != nullptr ? duel->iEnemyHero : -1;
    }
    return m_iSelectPc;
}

void MainToIngame::SetSelectPc(bool bEnemy, int entry)
{
    if (!bEnemy) {
        // The player's selection lives here and the enemy's in the duel manager, so setting an
        // enemy entry outside a duel has no effect.
        m_iSelectPc = entry;
    } else if (PvPMgr* duel = PvPMgr::Instance()) {
        duel->iEnemyHero = entry;
    }
}

double MainToIngame::Get_RejoinPartyAttack() const
{
    double sum = 0.0;
    // Only the ids in the party list are added up, not the whole roster. An empty party gives 0.
    for (const int id : list_UsePc) {
        if (const PCActor* actor = Pc(id - 1)) {
            sum += actor->GetUIAttack(0);
        }
    }
    return sum;
}

double MainToIngame::Get_RejoinAttackSpeed() const
{
    // The speed comes from the selected actor alone, unlike the attack above, which is summed over
    // the party.
    const PCActor* main = Pc(m_iSelectPc);
    return main != nullptr ? main->GetUIReJoinAttackSpeed() : 0.0;
}
