#pragma once
// What combat reads of the in-game driver.
//
// MainToIngame lives in play/, above combat; it derives from this class (which stands between it and
// the framework's MainToIngameBase), so that the actors read the party and the play modes without
// naming it. The operations answer "nothing" here.

#include <cstddef>
#include <utility>
#include <vector>

#include "combat/actions/PCActor.h"
#include "data/eEquipType.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/MainToIngameBase.h"
#include "framework/eGameMode.h"

class PcWeaponData;
class PcSymbolData;

/// The hero bodies of a side, as HeroBodies gives them: a view of the list the driver keeps (read
/// by index, so a list changed inside a loop is never read past its end; dead entries skipped), or,
/// for a driver that keeps none, a copy of its GetPcList.
class HeroBodyList {
public:
    struct End {};
    class Iterator {
    public:
        Iterator(const HeroBodyList& list, std::size_t index) : list_(&list), index_(index) { Skip(); }
        PCActor* operator*() const { return list_->At(index_); }
        Iterator& operator++()
        {
            ++index_;
            Skip();
            return *this;
        }
        bool operator!=(End) const { return index_ < list_->Size(); }
        bool operator==(End end) const { return !(*this != end); }

    private:
        void Skip()
        {
            while (index_ < list_->Size() && list_->At(index_) == nullptr) {
                ++index_;
            }
        }
        const HeroBodyList* list_;
        std::size_t index_;
    };

    HeroBodyList() = default;
    explicit HeroBodyList(const std::vector<engine::Ref<PCActor>>* kept) : kept_(kept) {}
    explicit HeroBodyList(std::vector<PCActor*> copy) : copy_(std::move(copy)) {}

    Iterator begin() const { return Iterator(*this, 0); }
    End end() const { return {}; }
    /// The bodies as a list of their own.
    std::vector<PCActor*> ToVector() const
    {
        std::vector<PCActor*> out;
        for (PCActor* hero : *this) {
            out.push_back(hero);
        }
        return out;
    }

private:
    std::size_t Size() const { return kept_ != nullptr ? kept_->size() : copy_.size(); }
    PCActor* At(std::size_t i) const { return kept_ != nullptr ? (*kept_)[i].get() : copy_[i]; }

    const std::vector<engine::Ref<PCActor>>* kept_ = nullptr;
    std::vector<PCActor*> copy_;
};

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
    static MainToIngameCombatBase* Current()
    {
        return engine::componentAs<MainToIngameCombatBase>(MainToIngameBase::Current());
    }

    /// The selected main hero of the player's side (bEnemy false) or of the duel opponent; null for none.
    virtual PCActor* GetMainPcActor(bool /*bEnemy*/) { return nullptr; }

    /// The list entry of the side's selected main hero (the duel opponent's: its main hero's entry);
    /// -1 for none.
    virtual int GetSelectPc(bool /*bEnemy*/) { return -1; }
    /// Moves the side's main-hero selection to list entry `entry`.
    virtual void SetSelectPc(bool /*bEnemy*/, int /*entry*/) {}
    /// The entry of the player's hero whose model carries the main-hero flag.
    virtual int GetHeroPc() { return 0; }
    /// Every shown living hero of the side gains fRatio of its maximum HP.
    virtual void HerosHeal(bool /*bEnemy*/, float /*fRatio*/) {}

    /// The first hero body of the player's list with hero id `id`, or null.
    PCActor* GetPcActor(int id);

    /// The camera framing of the adventure menu (look-at height -4, field of view 38).
    virtual void SetAdventureCamera() {}
    /// Starts a duel against ServerInfo::m_EnemyUserInfo with the places of both sides (-1: a built
    /// opponent).
    virtual void GoPvP(int /*MyRank*/, int /*EnemyRank*/) {}

    /// Brings the heroes that joined during play back to the party's rules.
    virtual void ResetJoinHeroes() {}
    /// After the last wave of a map: moves on to the next map.
    virtual void Go_NextMap() {}
    /// Moves play to chapter map `iMap` (1-5) at stage SC_Common.Stage - 1; nothing when it is the current map.
    virtual void Go_Map(int /*iMap*/) {}
    /// Starts the time attack or the gold raid of the stage row with this 1-based Index.
    virtual void GoTimeAttack(int /*index*/) {}
    virtual void GoGoldAttack(int /*index*/) {}
    /// Places the party at a stage's start point (`bInit`: the party is set up anew there).
    virtual void SetPcPostion(engine::SceneObject* /*startPoint*/, bool /*bInit*/) {}
    /// Joins hero `iPlayer` to the party at vPos (zero: beside the main hero) or removes it (bJoin false).
    virtual void SetJoin(int /*iPlayer*/, bool /*bJoin*/, engine::Vector3 /*vPos*/) {}
    /// The hero a monster at vPos goes for: among the active heroes of the player's list that are not
    /// in Die, the least ground distance minus the hero's aggro; the later hero on equal scores; null
    /// for none.
    virtual PCActor* GetTargetPc(engine::Vector3 vPos);

    // The running side modes, as the kills and deaths of combat report to them. Without a side mode
    // there is nothing to count or end.

    /// The main hero fell in the time attack: the run ends with its result.
    virtual void EndTimeAttack() {}
    /// The main hero fell in the gold raid: the raid ends with its result.
    virtual void EndGoldAttack() {}
    /// One time-attack kill.
    virtual void TimeAttack_DieMonster() {}
    /// One gold-raid kill.
    virtual void GoldAttack_DieMonster() {}
    /// A gold-raid pickup arrived: dValue joins the running gold (s02_Gold) or volt total.
    virtual void UpdateGoldVolt(double /*dValue*/, eEquipType /*itemid*/) {}
    /// A hero of the duel fell, on the opponent's side (bEnemy) or the player's.
    virtual void AddDieCount(bool /*bEnemy*/) {}

    /// The hero bodies of the player's list (bOpponent false) or of the duel opponent's, in list
    /// order, null entries left out. No allocation when the driver keeps its list (HeroList).
    HeroBodyList HeroBodies(bool bOpponent);
    /// The side's list as the driver keeps it, or null when it keeps none (HeroBodies then copies
    /// GetPcList).
    virtual const std::vector<engine::Ref<PCActor>>* HeroList(bool /*bOpponent*/) { return nullptr; }

    /// The weapon row of the side's main hero; an empty row when there is none.
    const PcWeaponData& GetMainPcWeaponData(bool bEnemy);
    /// The symbol row of the side's main hero; an empty row when there is none.
    const PcSymbolData& GetMainm_pPcSymbolData(bool bEnemy);
};
