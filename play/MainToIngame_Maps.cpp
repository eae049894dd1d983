// The driver's map loading, stage placement and mode changes.

#include <algorithm>
#include <functional>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/TimeAttackData.h"
#include "data/Table_TimeAttack.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/FadeInOut.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/Registered.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "play/AdventureMenuBase.h"
#include "play/InGameMenu.h"
#include "play/InGameUIMgr.h"
#include "play/MainToIngame.h"
#include "play/MapInfo.h"
#include "play/PvPMgr.h"

namespace {

// Moves the party between the chapter maps and the three side modes, each a scene loaded on top of
// the in-game one. A change covers the screen, swaps the scenes and waits until MapLoaded accepts
// the new MapInfo; a second later a delayed step uncovers the screen, releases the monsters and
// places the party. CallNextMap is raised when a chapter change starts and lowered on arrival,
// while m_eGameMode and m_eBeforeGameMode tell which scene to leave and whether returning heroes
// are initialised. curMap survives a side mode, so the way back leads to the same chapter.
constexpr int MainHeroIndex = 12;
// Entering a raid takes these 2 s, the load and 1 s more before the party is placed; the way back
// takes 3 s, the load and 1 s.
constexpr float ModeEntrySeconds = 2.0f;
constexpr float ModeReturnSeconds = 3.0f;
constexpr float PlaceSeconds = 1.0f;
const engine::Vector3 GoldAttackPosition(33.25f, 0.1f, 9.66f);
const engine::Vector3 DefaultStart(-0.65f, 0.0f, -10.76f);

int AccountStage()
{
    // Stage counts from 1 while start points count from 0, so callers subtract 1; without an
    // account record that gives the first start point.
    const SC_Common* common = ServerInfo::Common();
    return common != nullptr ? common->Stage : 1;
}

/// Runs `step` on the driver `seconds` of wall clock later, unless the driver is gone or the mode changed.
void After(MainToIngame& driver, float seconds, std::function<void(MainToIngame&)> step)
{
    // The wait can outlast the driver, so the step holds a Ref and looks it up when the time is
    // up. Nothing else is checked: a step sees curMap, the mode and the party as they are then,
    // not as they were when it was queued.
    const engine::Ref<MainToIngame> self(&driver);
    Single::Coroutine()->WaitTime(engine::Action<>([self, step = std::move(step)] {
                                      if (MainToIngame* d = self.get()) {
                                          step(*d);
                                      }
                                  }),
                                  seconds);
}

void SetStop(bool bStop)
{
    // The flag sits on the registered MonsterInfo, so holding the old map's monsters has to come
    // before UnloadMap clears that record, and releasing the new ones after their map has
    // registered its own.
    if (MonsterInfo* waves = MonsterInfo::Instance()) {
        waves->m_bStop = bStop;
    }
}

void Cover()
{
    if (FadeInOut* fade = FadeInOut::Instance()) {
        fade->Set();
    }
}

void Uncover()
{
    if (FadeInOut* fade = FadeInOut::Instance()) {
        fade->Start_Fade();
    }
}

void PoolsOff()
{
    if (ObjectPoolMgr* pools = MonoSingleton<ObjectPoolMgr>::Instance()) {
        pools->AllOffWeaponObject();
    }
}

}  // namespace

std::string MainToIngame::ChapterSceneName(int iMap)
{
    return "Chapter_1_1_" + std::to_string(iMap);
}

engine::Vector3 MainToIngame::StartPosition() const
{
    switch (curMap) {
    case 1: return {-39.94f, 0.39f, -4.74f};
    case 2: return {2.7f, 4.8f, 0.1f};
    case 3: return {62.87f, 13.99f, -9.15f};
    case 4: return {0.82f, 0.0f, -11.82f};
    case 5: return {82.34f, 2.29f, -30.41f};
    case 6: return {52.7f, 3.02f, 94.5f};
    default: return DefaultStart;
    }
}

engine::Vector3 MainToIngame::StartTimeAttackPosition(int iMap)
{
    switch (iMap) {
    case 1: return {-15.11f, 0.39f, 3.0f};
    case 2: return {245.83f, -0.11f, 65.49f};
    case 3: return {242.26f, 13.99f, -11.43f};
    case 4: return {63.84f, 0.0f, 45.82f};
    case 5: return {13.46f, 0.36f, 32.56f};
    default: return DefaultStart;
    }
}

// ------------------------------------------------------------------------------------------ loading

void MainToIngame::UnloadMap(const std::string& name)
{
    // Forget the old map at once: a wait must not pass on its records while the scene goes.
    Registered<MapInfoBase>::set(nullptr);
    Registered<MonsterInfoBase>::set(nullptr);
    if (world().sceneByName(name) != nullptr) {
        world().unloadSceneAsync(name);
    }
}

void MainToIngame::LoadMap(const std::string& name)
{
    m_szLoadingScene = name;
    // Additive loading keeps the in-game scene, with the driver and the camera, while maps come
    // and go.
    world().loadSceneAsync(name, engine::LoadSceneMode::Additive);
}

bool MainToIngame::MapLoaded() const
{
    const MapInfo* map = MapInfo::Instance();
    const engine::Scene* scene = map != nullptr ? map->gameObject().scene() : nullptr;
    // A record alone is not enough: while Chapter_1_1_3 is awaited, a MapInfo from Chapter_1_1_2
    // gives false and the wait goes on.
    return scene != nullptr && scene->name() == m_szLoadingScene;
}

void MainToIngame::MainStart(int iStage)
{
    startRoutine(MainStartRoutine(iStage));
}

engine::Routine MainToIngame::MainStartRoutine(int iStage)
{
    Cover();
    LoadMap(ChapterSceneName(curMap));
    co_await engine::WaitUntil([this] { return MapLoaded(); });
    // Go_NextMap passes -1 for the first stage, which becomes index 0; account stage 3 arrives as
    // 2 and stays 2.
    const int stage = std::max(iStage, 0);
    After(*this, PlaceSeconds, [stage](MainToIngame& d) { d.RealMainStart(stage); });
}

void MainToIngame::RealMainStart(int iStageIndex)
{
    MapInfo* map = MapInfo::Instance();
    if (map == nullptr) {
        // Without a MapInfo the method queues itself again through NextFixed and returns before
        // Uncover, so it does not show the screen until the map is registered.
        const engine::Ref<MainToIngame> self(this);
        Single::Coroutine()->NextFixed(engine::Action<>([self, iStageIndex] {
            if (MainToIngame* d = self.get()) {
                d->RealMainStart(iStageIndex);
            }
        }));
        return;
    }
    Uncover();
    SetStop(false);
    CallNextMap = false;
    engine::SceneObject* point = iStageIndex >= 0 && iStageIndex < static_cast<int>(map->m_arrStartPoint.size())
                                     ? map->m_arrStartPoint[static_cast<std::size_t>(iStageIndex)].get()
                                     : nullptr;
    // An index outside the start points, or an empty entry, only logs an error: the party stays
    // where it was.
    if (point == nullptr) {
        world().log().error("MainToIngame: map \"" + map->mapName + "\" has no start point " + std::to_string(iStageIndex));
    } else {
        // Heroes are initialised when the mode before differs from the present one. After a time
        // attack Go_MainMap leaves TimeAttak and Main in these two fields, so bInit is true.
        SetPcPostion(point, m_eBeforeGameMode != m_eGameMode);
        world().log().info("MainToIngame: party of " + std::to_string(list_UsePc.size()) + " on \"" + m_szLoadingScene +
                           "\" stage " + std::to_string(iStageIndex + 1));
    }
    if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
        hud->HideStageBanners();
    }
}

// ------------------------------------------------------------------------------------------ placement

void MainToIngame::PlaceActor(PCActor& a, engine::Vector3 local, bool bInit, bool bObstacle)
{
    // The actor is switched on for the placement and put back to its former state at the end, so a
    // hidden alternate form moves along with the party yet stays hidden.
    const bool shown = a.gameObject().activeSelf();
    a.gameObject().setActive(true);
    if (bObstacle) {
        if (engine::NavObstacle* obstacle = a.m_pNavObstacle.get()) {
            obstacle->setEnabled(false);
        }
    }
    a.WaitTic = 30;
    a.m_cAction->ChangeToState(eAction::Idle, 0.2f);
    engine::NavAgent* agent = a.m_pNavi.get();
    if (agent != nullptr) {
        // The agent is off while the transform jumps and comes on again only at the new place, so
        // it does not work from the old position in between.
        agent->setEnabled(false);
    }
    a.transform().setLocalPosition(local);
    a.m_NotCheck = true;
    if (agent != nullptr) {
        agent->setEnabled(true);
    }
    if (bInit) {
        a.Init(true);
    }
    a.gameObject().setActive(shown);
}

void MainToIngame::PlaceParty(engine::Vector3 p, bool bInit, bool bObstacle, engine::Vector3 evenFormSide)
{
    for (std::size_t j = 0; j < list_UsePc.size(); ++j) {
        if (PCActor* a = Pc(list_UsePc[j] - 1)) {
            // Ids count from 1, the roster from 0. In a party of 1, 3, 5 with hero 1 flagged, hero
            // 1 stands on p, hero 3 (j = 1) at x - 2 and hero 5 (j = 2) at x + 2.
            const engine::Vector3 side(j % 2 == 0 ? 2.0f : -2.0f, 0.0f, 0.0f);
            PlaceActor(*a, a->m_bHero ? p : p + side, bInit, bObstacle);
        }
    }
    for (int k = HeroCount(); k < static_cast<int>(m_listPc.size()); ++k) {
        if (PCActor* a = Pc(k)) {
            PlaceActor(*a, p + (k % 2 == 1 ? engine::Vector3(-2.0f, 0.0f, 0.0f) : evenFormSide), bInit, bObstacle);
        }
    }
}

void MainToIngame::SetPcPostion(engine::SceneObject* goNextPosition, bool bInit)
{
    if (goNextPosition != nullptr) {
        // The zero side puts the even-indexed form on the point itself; the overload taking a
        // position shifts it by 1.
        PlaceParty(goNextPosition->transform().position(), bInit, true, engine::Vector3::zero());
    }
}

void MainToIngame::SetPcPostion(engine::Vector3 vPos, bool bInit)
{
    // The party members' obstacles stay as they are here.
    PlaceParty(vPos, bInit, false, engine::Vector3(1.0f, 0.0f, 0.0f));
}

// ------------------------------------------------------------------------------------------ main road

void MainToIngame::CloseMenu()
{
    // Only an open menu: closing pops the newest back-key action, which would be another window's.
    if (InGameMenu* menu = InGameMenu::Get(); menu != nullptr && menu->gameObject().activeSelf()) {
        menu->OnClick_What();
    }
}

void MainToIngame::Go_NextMap()
{
    // A side mode whose waves ran out ends by its own result window; loading a chapter here would
    // leave the mode's scene and a second chapter copy loaded side by side.
    if (m_eGameMode != eGameMode::Main) {
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->BaseBGM();
    }
    // The flag stays up until the party arrives, so a second report of the same clear cannot
    // advance the chapter twice.
    if (CallNextMap) {
        return;
    }
    CallNextMap = true;
    // The scene name is built from curMap, so the unload has to come before curMap moves on.
    UnloadMap(ChapterSceneName(curMap));
    SC_Common* common = ServerInfo::Common();
    if (curMap == 5) {
        if (common != nullptr) {
            common->Set_Repeat(common->Repeat + 1);
        }
        // Map 5 wraps: Repeat goes up by one and 0 becomes 1 below, so the account is saved with
        // chapter 1, stage 1.
        curMap = 0;
    }
    ++curMap;
    if (common != nullptr) {
        common->Set_Stage(1);
        common->Set_Chapter(curMap);
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    ServerSaveBase::Send_ServerSave();
    CloseMenu();
    // Ends the driver's routines, such as a load wait still running. After MainStart it would end
    // the new wait as well.
    stopAllRoutines();
    MainStart(-1);
}

void MainToIngame::IdleParty()
{
    for (const int id : list_UsePc) {
        if (PCActor* a = Pc(id - 1); a != nullptr && a->gameObject().activeSelf()) {
            a->m_cAction->ChangeToState(eAction::Idle, 0.2f);
        }
    }
    for (int k = HeroCount(); k < static_cast<int>(m_listPc.size()); ++k) {
        if (PCActor* a = Pc(k); a != nullptr && a->gameObject().activeSelf()) {
            a->m_cAction->ChangeToState(eAction::Idle, 0.2f);
        }
    }
}

void MainToIngame::Go_Map(int iMap)
{
    if (iMap == curMap) {
        return;
    }
    // A request for the current map has already returned. Any other one idles the shown party,
    // even if a change under way then makes it go no further.
    IdleParty();
    if (CallNextMap) {
        return;
    }
    CallNextMap = true;
    UnloadMap(ChapterSceneName(curMap));
    curMap = iMap;
    CloseMenu();
    stopAllRoutines();
    MainStart(AccountStage() - 1);
}

// ------------------------------------------------------------------------------------------ side modes

void MainToIngame::HideAlternateForms()
{
    for (int k = HeroCount(); k < static_cast<int>(m_listPc.size()); ++k) {
        if (PCActor* a = Pc(k)) {
            a->gameObject().setActive(false);
        }
    }
}

void MainToIngame::HideBossEye()
{
    if (InGameUIMgr* hud = InGameUIMgr::Instance(); hud != nullptr && hud->go_BossEye) {
        hud->go_BossEye->setActive(false);
    }
}

void MainToIngame::EnterSideMode(std::function<engine::Routine(MainToIngame&)> start)
{
    After(*this, ModeEntrySeconds, [start = std::move(start)](MainToIngame& d) {
        // This runs after the 2 s, so the chapter stays loaded while the screen is being covered.
        // The driver's routines are stopped before the mode's own is started, or it would be
        // stopped with them.
        d.UnloadMap(ChapterSceneName(d.curMap));
        CloseMenu();
        d.stopAllRoutines();
        d.startRoutine(start(d));
    });
}

void MainToIngame::GoTimeAttack(int iTimeAttack)
{
    PoolsOff();
    Cover();
    SetStop(true);
    EnterSideMode([iTimeAttack](MainToIngame& d) { return d.TimeAttackStart(iTimeAttack); });
}

void MainToIngame::GoGoldAttack(int iGoldAttack)
{
    PoolsOff();
    Cover();
    SetStop(true);
    EnterSideMode([iGoldAttack](MainToIngame& d) { return d.GoldAttackStart(iGoldAttack); });
}

void MainToIngame::GoPvP(int MyRank, int EnemyRank)
{
    Cover();
    SetStop(true);
    PoolsOff();
    EnterSideMode([MyRank, EnemyRank](MainToIngame& d) { return d.PvPStart(MyRank, EnemyRank); });
}

void MainToIngame::ArriveInRaid(engine::Vector3 start)
{
    HideAlternateForms();
    // The party is rebuilt before the delayed placement, so that step moves the raid's members and
    // not the former ones.
    ResetJoinHeroes();
    m_iSelectPc = MainHeroIndex;
    After(*this, PlaceSeconds, [start](MainToIngame& d) {
        SetStop(false);
        Uncover();
        d.CallNextMap = false;
        d.SetPcPostion(start, true);
        HideBossEye();
    });
}

engine::Routine MainToIngame::TimeAttackStart(int iTimeAttack)
{
    m_eBeforeGameMode = m_eGameMode;
    m_eGameMode = eGameMode::TimeAttak;
    m_iTimeAttack = iTimeAttack;
    const Table_TimeAttack* table = Table_TimeAttack::Instance();
    // The table is indexed from 0, so time attack 3 reads entry 2, whose Map picks both the scene
    // and the start position. Go_MainMap derives the scene name the same way from m_iTimeAttack;
    // the two must stay alike, or the scene would not be found for unloading.
    const int map = table != nullptr ? table->GetTimeAttackData(iTimeAttack - 1).Map : 1;
    LoadMap("TimeAttack_" + std::to_string(map));
    co_await engine::WaitUntil([this] { return MapLoaded(); });
    ArriveInRaid(StartTimeAttackPosition(map));
    if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
        hud->StartTimeAttack(m_iTimeAttack);
    }
}

engine::Routine MainToIngame::GoldAttackStart(int iGoldAttack)
{
    m_iGoldAttack = iGoldAttack;
    m_eBeforeGameMode = m_eGameMode;
    m_eGameMode = eGameMode::GoldAttack;
    LoadMap("GoldAttack");
    co_await engine::WaitUntil([this] { return MapLoaded(); });
    ArriveInRaid(GoldAttackPosition);
    if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
        hud->StartGoldAttack(m_iGoldAttack);
    }
}

engine::Routine MainToIngame::PvPStart(int MyRank, int EnemyRank)
{
    m_eBeforeGameMode = m_eGameMode;
    m_eGameMode = eGameMode::PvP;
    LoadMap("PvP");
    // The duel reads its manager: wait for the arena's own, not only for its map record.
    co_await engine::WaitUntil([this] { return MapLoaded() && PvPMgr::Instance() != nullptr; });
    if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
        hud->StartPvP();
    }
    After(*this, PlaceSeconds, [MyRank, EnemyRank](MainToIngame& d) {
        SetStop(false);
        Uncover();
        d.CallNextMap = false;
        PvPMgr* arena = PvPMgr::Instance();
        const engine::SceneObject* start =
            arena != nullptr && !arena->arrStartPosition.empty() ? arena->arrStartPosition[0].get() : nullptr;
        const engine::Vector3 p = start != nullptr ? start->transform().position() : engine::Vector3::zero();
        // Saved for Go_MainMap, which brings these heroes back. The loop runs over this copy
        // because SetJoin takes each one out of list_UsePc.
        d.listBeforeUse = d.list_UsePc;
        for (const int id : d.listBeforeUse) {
            d.SetJoin(id, false, engine::Vector3::zero());
        }
        d.HideAlternateForms();
        if (const SC_Common* common = ServerInfo::Common()) {
            for (const int id : {common->PvPJoin1, common->PvPJoin2, common->PvPJoin3}) {
                d.SetJoin(id, true, engine::Vector3::zero());
            }
        }
        d.m_iSelectPc = MainHeroIndex;
        // Placement follows the joining, since it moves only the heroes in list_UsePc and the
        // alternate forms.
        d.SetPcPostion(p, true);
        HideBossEye();
        if (arena != nullptr) {
            arena->StartPvP(MyRank, EnemyRank);
        }
        // PlaceActor changed them to Idle, so this change has to follow the placement.
        for (const int id : d.list_UsePc) {
            if (PCActor* a = d.Pc(id - 1)) {
                a->m_cAction->ChangeToState(eAction::UIIdle, 0.2f);
            }
        }
    });
}

void MainToIngame::Go_MainMap()
{
    PoolsOff();
    Cover();
    After(*this, ModeReturnSeconds, [](MainToIngame& d) {
        d.m_iSelectPc = MainHeroIndex;
        AdventureMenuBase* lobby = AdventureMenuBase::Current();
        std::string scene;
        // The mode is read only now, after the 3 s. Each side mode's case restores the party and
        // names the scene to unload.
        switch (d.m_eGameMode) {
        case eGameMode::GoldAttack:
            d.HideAlternateForms();
            d.ResetJoinHeroes();
            if (lobby != nullptr) {
                lobby->Set();
                lobby->OnClick_GolVolAttack();
            }
            scene = "GoldAttack";
            break;
        case eGameMode::PvP:
            d.HideAlternateForms();
            // The duel's heroes leave first: the party holds at most three, so the former members
            // need their places.
            if (const SC_Common* common = ServerInfo::Common()) {
                for (const int id : {common->PvPJoin1, common->PvPJoin2, common->PvPJoin3}) {
                    d.SetJoin(id, false, engine::Vector3::zero());
                }
            }
            for (const int id : std::vector<int>(d.listBeforeUse)) {
                d.SetJoin(id, true, engine::Vector3::zero());
            }
            if (lobby != nullptr) {
                lobby->Set();
                lobby->OnClick_PVP();
            }
            scene = "PvP";
            break;
        case eGameMode::TimeAttak: {
            d.HideAlternateForms();
            d.ResetJoinHeroes();
            const Table_TimeAttack* table = Table_TimeAttack::Instance();
            scene = "TimeAttack_" + std::to_string(table != nullptr ? table->GetTimeAttackData(d.m_iTimeAttack - 1).Map : 1);
            if (lobby != nullptr) {
                lobby->Set();
                lobby->OnClick_TimeAttack();
            }
            break;
        }
        case eGameMode::Main:
            // Called only while a side mode runs.
            return;
        }
        d.UnloadMap(scene);
        // Remembers the side mode just left, so that RealMainStart sees a difference and
        // initialises the heroes.
        d.m_eBeforeGameMode = d.m_eGameMode;
        d.m_eGameMode = eGameMode::Main;
        d.stopAllRoutines();
        CloseMenu();
        if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
            hud->ReSetPlayerUI(false);
        }
        // The side mode left curMap alone, so this reloads the chapter it came from; account stage
        // 4 gives start index 3.
        d.MainStart(AccountStage() - 1);
        if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
            hud->GoMainUI();
        }
    });
}
