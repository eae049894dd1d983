/*
 * Stages a duel against a team built from another player's record. StartPvP copies the record and
 * SetEnemyPc spawns its heroes into the driver's m_listEnemyPc, where StopEnemy holds them idle
 * until StartRealPvP releases both sides. From then on AddDieCount counts deaths, and the third on
 * either side ends the match through the panel. EndPvP removes the opponents and the auras
 * gathered in listEffect. The opponent list is shared with the driver, and a fighter's m_iPcCount
 * is its index there.
 */
#include "play/PvPMgr.h"

#include <algorithm>

#include "account/ServerInfo.h"
#include "combat/actions/PCActor.h"
#include "data/PlayerData.h"
#include "data/Table_Player.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "framework/Registered.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "play/MainToIngame.h"
#include "play/PvPUIMgr.h"

namespace {

constexpr const char* AuraBlue = "Effect/AuraChargeBlue";
constexpr const char* AuraRed = "Effect/AuraChargeRed";
const engine::Vector3 AuraOffset(0.0f, 0.05f, 0.0f);
// Distance along x between the opponent's start point and a companion.
constexpr float CompanionSide = 2.0f;

bool readPvPMgr(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    auto& manager = object.addComponent<PvPMgr>();
    // The order in the scene block matters: SetEnemyPc takes the second entry as the opponent's
    // start point.
    for (engine::SceneObject* point : input.objects("arrStartPosition")) {
        manager.arrStartPosition.emplace_back(point);
    }
    return true;
}

const engine::SceneBlockRegistration pvpBlock("PvPMgr", &readPvPMgr);

/// An aura: sparks rising from a ring at the hero's feet, blue for the player's side, red for the opponent's.
void BuildAura(engine::SceneObject& root, engine::Color colour)
{
    // The system emits along the object's forward axis: turn it to point up.
    root.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& sparks = root.addComponent<engine::ParticleSystem>();
    sparks.main().startLifetime = 0.8f;
    sparks.main().startSpeed = 1.2f;
    sparks.main().startSize = 0.12f;
    sparks.main().startColor = colour;
    // At 24 sparks a second living 0.8 seconds each, about 19 are alive at once, well under the
    // limit of 40.
    sparks.main().emissionRate = 24.0f;
    sparks.main().maxParticles = 40;
    sparks.shape().radius = 0.6f;
    sparks.shape().angle = 5.0f;
}

const engine::TemplateRegistration auraBlue(AuraBlue, [](engine::SceneObject& root) { BuildAura(root, {0.35f, 0.65f, 1.0f}); });
const engine::TemplateRegistration auraRed(AuraRed, [](engine::SceneObject& root) { BuildAura(root, {1.0f, 0.35f, 0.3f}); });

// A missing table or row gives 1, so the model still appears at normal scale.
float RowScale(int id)
{
    const Table_Player* players = Table_Player::Instance();
    const PlayerData* row = players != nullptr ? players->Get_PlayerData(id) : nullptr;
    return row != nullptr ? row->Scale : 1.0f;
}

}  // namespace

PvPMgr* PvPMgr::Instance()
{
    return Registered<PvPMgr>::get();
}

void PvPMgr::Awake()
{
    Registered<PvPMgr>::set(this);
}

void PvPMgr::StartPvP(int MyRank, int EnemyRank)
{
    m_iMyRank = MyRank;
    m_iEnemyRank = EnemyRank;
    ServerInfo* server = ServerInfo::Instance();
    // The duel holds its own copy of the record, so it does not depend on ServerInfo keeping its
    // pointer. Without a record this is null, and SetEnemyPc then works with an empty deck.
    EnemyUserInfo = server != nullptr && server->m_EnemyUserInfo ? std::make_shared<SC_UserInfo_ServerRead>(*server->m_EnemyUserInfo) : nullptr;
    SetEnemyPc(MyRank, EnemyRank);
}

// Spawns one opponent and appends it to the driver's list. Returns null, with nothing left in the
// world, when the template is missing or carries no PCActor. The driver must exist; SetEnemyPc
// checks that before calling.
PCActor* PvPMgr::AddEnemy(const std::string& model, float scale)
{
    const std::string path = "PC/Prefaps/" + model;
    if (world().resources().findTemplate(path) == nullptr) {
        return nullptr;
    }
    engine::SceneObject* object = world().instantiate(path);
    PCActor* actor = object != nullptr ? object->getComponent<PCActor>() : nullptr;
    if (actor == nullptr) {
        if (object != nullptr) {
            world().destroy(*object);
        }
        return nullptr;
    }
    MainToIngame* driver = MainToIngame::Instance();
    object->transform().setLocalScale(engine::Vector3(scale, scale, scale));
    // Taken before the append, so the list size is the index this fighter will have: 0 for the
    // first, 2 for the third. Index and side are both set before Init runs.
    actor->m_iPcCount = static_cast<int>(driver->m_listEnemyPc.size());
    actor->m_bEnemy = true;
    actor->Init(false);
    driver->m_listEnemyPc.emplace_back(actor);
    return actor;
}

void PvPMgr::SetEnemyPc(int MyRank, int EnemyRank)
{
    MainToIngame* driver = MainToIngame::Instance();
    if (driver == nullptr) {
        return;
    }
    // Deaths are ignored from here until StartRealPvP sets the flag again.
    bStart = false;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PvPBGM();
    }
    driver->m_NotNav = false;
    // Without a second start point the team is placed around the world origin.
    const engine::SceneObject* start = arrStartPosition.size() > 1 ? arrStartPosition[1].get() : nullptr;
    const engine::Vector3 p = start != nullptr ? start->transform().position() : engine::Vector3::zero();
    std::vector<int> deck;
    if (EnemyUserInfo && EnemyUserInfo->Common) {
        deck = {EnemyUserInfo->Common->PvPJoin1, EnemyUserInfo->Common->PvPJoin2, EnemyUserInfo->Common->PvPJoin3};
    }
    const Table_Player* players = Table_Player::Instance();
    std::vector<int> used;
    int companions = 0;
    for (const int id : deck) {
        // Another player's client wrote this record: an unknown or repeated hero is left out.
        const PlayerData* row = players != nullptr ? players->Get_PlayerData(id) : nullptr;
        const bool repeated = std::find(used.begin(), used.end(), id) != used.end();
        PCActor* actor = row != nullptr && !repeated ? AddEnemy(row->Prefap, row->Scale) : nullptr;
        if (actor == nullptr) {
            // The word "unknown" also covers a hero that has a table row but whose prefab could
            // not be spawned.
            world().log().error("PvPMgr: opponent deck hero " + std::to_string(id) + (repeated ? " repeated" : " unknown") + ", left out");
            continue;
        }
        // Only spawned heroes are remembered, so a failed id that occurs twice is not reported as
        // repeated.
        used.push_back(id);
        if (actor->m_bHero) {
            actor->m_bAutoSkill = true;
            iEnemyHero = actor->m_iPcCount;
            actor->transform().setPosition(p);
            driver->m_pEnemyHero = engine::Ref<PCActor>(actor);
        } else {
            // The first companion stands at +2 and later ones at -2: with the start at x 10, they
            // are at 12 and 8.
            const float x = companions++ == 0 ? CompanionSide : -CompanionSide;
            actor->transform().setPosition(p + engine::Vector3(x, 0.0f, 0.0f));
        }
    }
    // The forms are appended after the deck, so with three deck heroes they get the indexes 3 and
    // 4.
    for (const auto& [model, row] : {std::pair<const char*, int>{"AngelKnight_Black", 24}, std::pair<const char*, int>{"Ekard_Evolution", 13}}) {
        PCActor* form = AddEnemy(model, RowScale(row));
        if (form == nullptr) {
            world().log().error(std::string("PvPMgr: no opponent form \"") + model + "\"");
            continue;
        }
        // The forms come on only through the swapping skills, also after a deck that lost heroes.
        form->gameObject().setActive(false);
    }
    // Called after the last spawn, so that the freeze covers the deck heroes and the forms alike.
    StopEnemy();
    if (PvPUIMgr* panel = PvPUIMgr::Instance()) {
        panel->SetPvPUI(MyRank, EnemyRank);
    }
    for (const engine::Ref<PCActor>& ref : driver->m_listPc) {
        if (PCActor* actor = ref.get()) {
            AddAura(actor->gameObject(), AuraBlue);
        }
    }
}

// Hangs an aura on a hero, so that it moves along, and lists it for EndPvP. A missing template
// just means no aura.
void PvPMgr::AddAura(engine::SceneObject& parent, const char* path)
{
    if (world().resources().findTemplate(path) == nullptr) {
        return;
    }
    if (engine::SceneObject* aura = world().instantiate(path, &parent)) {
        aura->transform().setLocalPosition(AuraOffset);
        listEffect.emplace_back(aura);
    }
}

// Schedules a freeze for the next fixed step and repeats it until FreezePass reports that it is
// finished. The Ref ends the chain if the manager has been destroyed in the meantime.
void PvPMgr::StopEnemy()
{
    const engine::Ref<PvPMgr> self(this);
    Single::Coroutine()->NextFixed(engine::Action<>([self] {
        if (PvPMgr* mgr = self.get(); mgr != nullptr && !mgr->FreezePass()) {
            mgr->StopEnemy();
        }
    }));
}

// Returns false when a fighter has no navigation agent yet, which makes StopEnemy try again on a
// later step. A missing driver returns true, because there is nothing left to wait for.
bool PvPMgr::FreezePass()
{
    MainToIngame* driver = MainToIngame::Instance();
    if (driver == nullptr) {
        return true;
    }
    // Loops over a copy, so a change to the driver's list during these calls cannot invalidate the
    // iteration.
    for (const engine::Ref<PCActor>& ref : std::vector<engine::Ref<PCActor>>(driver->m_listEnemyPc)) {
        PCActor* actor = ref.get();
        if (actor == nullptr) {
            continue;
        }
        engine::NavAgent* agent = actor->m_pNavi.get();
        if (agent == nullptr) {
            return false;
        }
        agent->setEnabled(false);
        if (actor->m_cAction) {
            actor->m_cAction->ChangeToState(eAction::UIIdle, 0.2f);
        }
        actor->MaxHp();
        actor->ResetInfo();
        AddAura(actor->gameObject(), AuraRed);
    }
    return true;
}

void PvPMgr::StartRealPvP()
{
    // The counts start from zero here, not in StartPvP, so a second match on the same manager does
    // not inherit old deaths.
    iMyDieCount = iYouDieCount = 0;
    bStart = true;
    MainToIngame* driver = MainToIngame::Instance();
    if (driver == nullptr) {
        return;
    }
    // Inactive forms are included: FreezePass switched off their agents too, and they need them
    // back before they are swapped in.
    for (const engine::Ref<PCActor>& ref : driver->m_listEnemyPc) {
        if (PCActor* actor = ref.get()) {
            if (engine::NavAgent* agent = actor->m_pNavi.get()) {
                agent->setEnabled(true);
            }
            if (actor->m_cAction) {
                actor->m_cAction->ChangeToState(eAction::Idle, 0.2f);
            }
        }
    }
    // On the player's side only active heroes are set to idle; their agents were not touched by
    // the freeze.
    for (const engine::Ref<PCActor>& ref : driver->m_listPc) {
        PCActor* actor = ref.get();
        if (actor != nullptr && actor->gameObject().activeSelf() && actor->m_cAction) {
            actor->m_cAction->ChangeToState(eAction::Idle, 0.2f);
        }
    }
}

void PvPMgr::AddDieCount(bool bEnemy)
{
    // Deaths before StartRealPvP do not count towards the result.
    if (!bStart) {
        return;
    }
    (bEnemy ? iYouDieCount : iMyDieCount) += 1;
    // A true bEnemy counts against the opponent, so at 2 to 2 the next death on either side ends
    // the match. The panel takes over from there; without one, clearing bStart stops the counting.
    if (iMyDieCount >= 3 || iYouDieCount >= 3) {
        if (PvPUIMgr* panel = PvPUIMgr::Instance()) {
            panel->EndPvP();
        } else {
            bStart = false;
        }
    }
}

void PvPMgr::EndPvP()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->BaseBGM();
    }
    if (MainToIngame* driver = MainToIngame::Instance()) {
        for (const engine::Ref<PCActor>& ref : driver->m_listEnemyPc) {
            if (PCActor* actor = ref.get()) {
                world().destroy(actor->gameObject());
            }
        }
        // The next duel's indexes come from this list's size, so it has to be empty for them to
        // start at 0 again.
        driver->m_listEnemyPc.clear();
        driver->m_dicEnemy.clear();
    }
    // The blue auras hang on the player's own heroes, which this method does not destroy, so they
    // have to be removed one by one.
    for (engine::Ref<engine::SceneObject>& aura : listEffect) {
        if (engine::SceneObject* object = aura.get()) {
            object->transform().setParent(nullptr);
            world().destroy(*object);
        }
        // Emptied entries are skipped if EndPvP runs again.
        aura = nullptr;
    }
}
