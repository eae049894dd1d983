#pragma once
// What combat reads of the in-game driver.
//
// MainToIngame lives in play/, above combat; it derives from this class (which stands between it and
// the framework's MainToIngameBase), so that the actors read the party and the play modes without
// naming it. The operations answer "nothing" here.

#include "combat/actions/PCActor.h"
#include "framework/MainToIngameBase.h"
#include "framework/eGameMode.h"

class PcWeaponData;
class PcSymbolData;

/// The in-game driver as combat sees it.
class MainToIngameCombatBase : public MainToIngameBase {
public:
    /// The play mode before the last mode change.
    eGameMode m_eBeforeGameMode = eGameMode::Main;
    /// No navigation agents are used (heroes move without the mesh).
    bool m_NotNav = false;
    /// The map being played, 1 to 5.
    int curMap = 1;
    /// The opposing side's main hero that a profile or a duel set up; the opposing companions' stat
    /// formulas read it through GetMainPcActor(true).
    engine::Ref<PCActor> m_pEnemyHero;
    /// The running gold-raid and time-attack stage, 1-based.
    int m_iGoldAttack = 1;
    int m_iTimeAttack = 1;
    /// The stage-loop toggle: a cleared stage is played again.
    bool m_bStageLoop = false;

    /// The registered driver of the current world when it is one of these, else null.
    static MainToIngameCombatBase* Current() { return dynamic_cast<MainToIngameCombatBase*>(MainToIngameBase::Current()); }

    /// The selected main hero of the player's side (bEnemy false) or of the duel opponent; null for none.
    virtual PCActor* GetMainPcActor(bool /*bEnemy*/) { return nullptr; }

    /// The roster's hero actor of a hero id (m_listPc, index = id - 1), or null.
    PCActor* GetPcActor(int id);

    /// The camera framing of the adventure menu (look-at height -4, field of view 38).
    virtual void SetAdventureCamera() {}
    /// Start the time attack or the gold raid of the stage with this 1-based Index.
    virtual void GoTimeAttack(int /*index*/) {}
    virtual void GoGoldAttack(int /*index*/) {}
    /// Starts a duel against ServerInfo::m_EnemyUserInfo with the places of both sides (-1: a built
    /// opponent).
    virtual void GoPvP(int /*MyRank*/, int /*EnemyRank*/) {}

    /// Brings the heroes that joined during play back to the party's rules.
    virtual void ResetJoinHeroes() {}
    /// After the last wave of a map: moves on to the next map.
    virtual void Go_NextMap() {}
    /// Places the party at a stage's start point (`bInit`: the party is set up anew there).
    virtual void SetPcPostion(engine::SceneObject* /*startPoint*/, bool /*bInit*/) {}

    /// The weapon row of the side's main hero; an empty row when there is none.
    const PcWeaponData& GetMainPcWeaponData(bool bEnemy);
    /// The symbol row of the side's main hero; an empty row when there is none.
    const PcSymbolData& GetMainm_pPcSymbolData(bool bEnemy);
};
