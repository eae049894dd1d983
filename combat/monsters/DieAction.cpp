/*
 * Carries a monster's death through two phases. Entry halts navigation, spawns any summons, pays
 * the reward and reports the death to the wave manager; the end of the clip lets the body sink
 * until a delayed call stops it. bDieYMove links the phases: entry clears it, the clip's end sets
 * it, the physics step reads it and the delayed call clears it again. Rewards depend on the game
 * mode and arrive either as flying pickups or as a direct credit to the account.
 */
#include "combat/monsters/DieAction.h"

#include "account/ServerInfo.h"
#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/HommingTarget.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/RelicStat.h"
#include "data/Table_GolVolAttack.h"
#include "data/VoUtil_Data.h"
#include "engine/core/World.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/OptionManagerBase.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

constexpr float SinkPerStep = 0.025f;
constexpr float PickupRaise = 0.4f;
/// A gold-raid monster above this local x scale is a big one and counts as five.
constexpr float BigRaidMonsterScale = 0.03f;
constexpr int BigRaidMonsterWeight = 5;
constexpr double BossRewardFactor = 10.0;

void PlayCoin()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound("GetCoin");
    }
}

/// n pickups carrying `total` in all (the last one what the others leave), popped out of the monster.
void DropPickups(bool bGold, double total, int n, const MonsterActor& monster, PCActor& hero)
{
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    if (pool == nullptr || n <= 0) {
        return;
    }
    // The test above keeps n positive for this division.
    const double share = total / n;
    const engine::Vector3 start = monster.transform().position() + engine::Vector3(0.0f, PickupRaise, 0.0f);
    for (int k = 0; k < n; ++k) {
        engine::SceneObject* object = bGold ? pool->CrateMoney() : pool->CrateVolt();
        HommingTarget* pickup = object != nullptr ? object->getComponent<HommingTarget>() : nullptr;
        if (pickup == nullptr) {
            continue;
        }
        object->transform().setPosition(start);
        const float turn = static_cast<float>(VoUtil::RandomRange(0, 359));
        const engine::Vector3 direction = engine::Quaternion::Euler(0.0f, turn, 0.0f) * engine::Vector3::forward();
        const float speed = VoUtil::RandomRange(0.7f, 1.8f);
        const float height = VoUtil::RandomRange(3.0f, 5.0f);
        // Taking the remainder for the last pickup keeps the sum equal to the total despite
        // rounding: 10 over 3 gives two shares of 3.33 and a last one of 10 - 2 * 3.33.
        const double amount = k == n - 1 ? total - (n - 1) * share : share;
        pickup->Set_DropEffect(bGold ? eGoods::a01_Money_GO : eGoods::a17_Money_VOLT,
                               bGold ? eEquipType::s02_Gold : eEquipType::s06_Volt, &hero.gameObject(), direction, speed,
                               height, k, amount);
    }
}

bool MoneyEffectOn()
{
    const OptionManagerBase* options = OptionManagerBase::Current();
    // Missing options count as the effect being on.
    return options == nullptr || options->m_MoneyEffect;
}

}  // namespace

DieAction::DieAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_eNextAction(eNextAction)
{
    Init();
}

MonsterActor* DieAction::Monster() const
{
    Actor* owner = m_KrAction != nullptr ? m_KrAction->m_pActor.get() : nullptr;
    return owner != nullptr ? owner->gameObject().getComponent<MonsterActor>() : nullptr;
}

void DieAction::OnEnter(eAction m_eStateID, int iFrame)
{
    MonsterActor* monster = Monster();
    if (monster == nullptr) {
        return;
    }
    // Navigation is switched off first because the body is later lowered by writing its transform
    // directly.
    if (engine::NavAgent* agent = monster->m_pNavi.get()) {
        agent->setEnabled(false);
    }
    bDieYMove = false;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayDie();
    }
    monster->ToggleThrowLine(false, eAction::None);
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    PCActor* hero = driver != nullptr ? driver->GetMainPcActor(false) : nullptr;
    // Without a main hero nothing below happens: no summons, no reward, no report to the wave
    // manager and no base OnEnter.
    if (hero == nullptr) {
        return;
    }
    // Summons are added to the wave manager before this monster is reported dead, so the manager
    // already knows them when DieMonster runs.
    Summon(*monster);
    Reward(*monster, *hero);
    MonsterInfo* waves = MonsterInfo::Instance();
    // The delayed call in OnEndAnim reports the same id again, so DieMonster has to cope with an
    // id it has already been given.
    if (monster->NowDie() && waves != nullptr) {
        waves->DieMonster(monster->m_iSeqID);
    }
    LocalAction::OnEnter(m_eStateID, iFrame);
    if (!monster->m_bBoss) {
        return;
    }
    if (waves != nullptr) {
        waves->AllDie();
    }
    const SoundManager* sound = SoundManager::Instance();
    // A missing sound manager counts as not being in the menu, so the slow motion still plays.
    if (sound == nullptr || !sound->bMenu) {
        SlowMotion();
    }
}

void DieAction::SlowMotion()
{
    // Both steps carry the server flag, so that a change of play mode cannot leave the game slowed; each
    // changes only the scale the other one set, so a pause (0) meanwhile is kept.
    VoCoroutineSGT* clock = Single::Coroutine();
    engine::World* w = &clock->world();
    // Both waits start now, so the slow phase runs from 0.25 to 2.0 on the timer's clock. The
    // exact float comparisons work because the scale is set from the same constants they test.
    clock->WaitTime(engine::Action<>([w] {
                        if (w->clock().timeScale() == 1.0f) {
                            w->clock().setTimeScale(SlowMotionScale);
                        }
                    }),
                    0.25f, true);
    clock->WaitTime(engine::Action<>([w] {
                        if (SoundManager* sound = SoundManager::Instance()) {
                            sound->PlayWin();
                        }
                        if (w->clock().timeScale() == SlowMotionScale) {
                            w->clock().setTimeScale(1.0f);
                        }
                    }),
                    2.0f, true);
}

void DieAction::Summon(MonsterActor& monster)
{
    const MonsterData* row = monster.m_MonsterData ? &*monster.m_MonsterData : nullptr;
    if (row == nullptr || row->Summons == "None" || row->Summons.empty()) {
        return;
    }
    engine::World& w = monster.world();
    const std::string path = "Monster/" + row->Summons;
    const VoPhysicsSGT* physics = Single::Physics();
    const engine::Vector3 at = monster.transform().position();
    for (int i = 0; monster.m_MonsterData && i < monster.m_MonsterData->SummonsCount; ++i) {
        // The template is looked up first, so a summon name without one is skipped instead of
        // being instantiated.
        engine::SceneObject* object = w.resources().findTemplate(path) != nullptr ? w.instantiate(path) : nullptr;
        MonsterActor* summon = object != nullptr ? object->getComponent<MonsterActor>() : nullptr;
        if (summon == nullptr) {
            continue;
        }
        // The headings are 90, 180, 270 and 360 degrees for the first four summons. A fifth would
        // share the first one's heading.
        const engine::Vector3 direction =
            engine::Quaternion::Euler(0.0f, 90.0f + 90.0f * static_cast<float>(i), 0.0f) * engine::Vector3::forward();
        // This is the fallback place: when all ten probes below are blocked, the summon stays at
        // the dead monster's spot.
        object->transform().setPosition({at.x, 0.25f, at.z});
        object->transform().setForward(direction);
        float d = 1.0f;
        // Tries distances from 1.0 down to 0.1 and takes the first clear one. If 1.0, 0.9 and 0.8
        // are blocked, the summon lands at 0.7.
        for (int probe = 0; probe < 10; ++probe, d -= 0.1f) {
            engine::PhysicsHit hit;
            if (!physics->CheckPlayerCollision(at, at + direction * d, 0.05f, hit, false)) {
                object->transform().setPosition(engine::Vector3(at.x, 0.3f, at.z) + direction * d);
                break;
            }
        }
        // With Spoil off, the summon's own death in the normal mode credits the account directly
        // and drops no pickups.
        summon->Spoil = false;
        if (MonsterInfo* waves = MonsterInfo::Instance()) {
            waves->AddMonster(*summon);
        }
    }
}

void DieAction::Reward(MonsterActor& monster, PCActor& hero)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    // No driver counts as Main, so the two mode branches below can use driver without testing it.
    const eGameMode mode = driver != nullptr ? driver->m_eGameMode : eGameMode::Main;
    if (mode == eGameMode::GoldAttack) {
        const int weight = monster.transform().localScale().x > BigRaidMonsterScale ? BigRaidMonsterWeight : 1;
        // A big monster is reported five times, so it advances the raid's kill count as five
        // deaths would. This happens before the table checks, so a missing row costs the pickups
        // but not the kills.
        for (int i = 0; i < weight; ++i) {
            driver->GoldAttack_DieMonster();
        }
        const int n = VoUtil::RandomRange(2, 4);
        const Table_GolVolAttack* table = Table_GolVolAttack::Instance();
        // The raid level counts from 1 and the rows from 0, so level 1 reads row 0 and level 0 is
        // rejected below.
        const int index = driver->m_iGoldAttack - 1;
        if (table == nullptr || index < 0 || index >= static_cast<int>(table->Get_GolVolDatas().size())) {
            return;
        }
        const GolVolAttackData& row = table->Get_GolVolDatas()[static_cast<std::size_t>(index)];
        // The weight scales the amount, not the number of pickups: a big monster on a row with
        // Gold 100 drops 500 spread over n pickups, and Volt uses the same n.
        DropPickups(true, static_cast<double>(weight) * static_cast<double>(row.Gold), n, monster, hero);
        DropPickups(false, static_cast<double>(weight) * static_cast<double>(row.Volt), n, monster, hero);
        return;
    }
    // This mode only reports the kill; no gold or volt is paid here.
    if (mode == eGameMode::TimeAttak) {
        driver->TimeAttack_DieMonster();
        return;
    }
    SC_UserInfo* account = ServerInfo::Account();
    float season = 1.0f;
    if (account != nullptr && account->SeasonPass) {
        // The two purchases add up: 1.1 with either one, 1.2 with both, 1.0 with neither.
        season = account->SeasonPass->BuyGold ? 1.1f : 1.0f;
        if (account->SeasonPass->BuyStar) {
            season += 0.1f;
        }
    }
    const double gold = monster.m_MonsterData ? monster.m_MonsterData->Gold : 0.0;
    // Pickups need both the player's option and the monster's Spoil flag. Otherwise the same
    // amounts go straight to the account.
    const bool fly = MoneyEffectOn() && monster.Spoil;
    double a = gold * static_cast<double>(season);
    if (monster.m_bBoss) {
        a *= BossRewardFactor;
    }
    // The relic raises the sum already scaled by season and boss. Gold 100 with season 1.1 on a
    // boss gives 1100, and a relic value of 20 makes it 1320 before the buff factor.
    a += a * RelicStat::Get_RelicStat(false, eRelic::Relic_GoldDrop) / 100.0;
    a *= static_cast<double>(VoUtil::Doyouhaveabuff(3, false));
    if (fly) {
        // The pickups carry the amount, so the account is not credited here as well; doing both
        // would pay twice.
        DropPickups(true, a, VoUtil::RandomRange(2, 4), monster, hero);
    } else {
        if (account != nullptr) {
            account->Add_Money(eItem::Gold, a);
        }
        PlayCoin();
    }
    // Volt starts from the same Gold column and takes the same season and boss factors, but has
    // its own relic and no buff factor.
    double b = gold * static_cast<double>(season);
    if (monster.m_bBoss) {
        b *= BossRewardFactor;
    }
    b += b * RelicStat::Get_RelicStat(false, eRelic::Relic_VoltDrop) / 100.0;
    if (fly) {
        DropPickups(false, b, VoUtil::RandomRange(2, 4), monster, hero);
    } else {
        if (account != nullptr) {
            account->Add_Money(eItem::Volt, b);
        }
        PlayCoin();
    }
}

void DieAction::OnExit(eAction m_eStateID, int iFrame)
{
    LocalAction::OnExit(m_eStateID, iFrame);
}

void DieAction::OnEndAnim(eAction m_eStateID, int iFrame)
{
    // Cleared before the base handler runs, so that handler finds no next state waiting.
    m_KrAction->m_eNextStateID = eAction::None;
    LocalAction::OnEndAnim(m_eStateID, iFrame);
    MonsterActor* monster = Monster();
    if (monster == nullptr) {
        return;
    }
    bDieYMove = true;
    if (HPSliderBase* bar = monster->m_HPSlider.get()) {
        bar->gameObject().setActive(false);
    }
    // The delayed call holds a Ref and tests it, because the monster may no longer exist a second
    // later.
    const engine::Ref<MonsterActor> body(monster);
    Single::Coroutine()->WaitTime(engine::Action<>([body] {
                                      MonsterActor* dead = body.get();
                                      if (dead == nullptr) {
                                          return;
                                      }
                                      if (MonsterInfo* waves = MonsterInfo::Instance()) {
                                          waves->DieMonster(dead->m_iSeqID);
                                      }
                                      KrAction* action = dead->GetAction();
                                      // The state is found again through the monster's machine
                                      // instead of capturing this, so the timer holds no pointer
                                      // to this state object.
                                      if (auto* state = action != nullptr ? dynamic_cast<DieAction*>(action->GetStateInfo(eAction::Die)) : nullptr) {
                                          state->bDieYMove = false;
                                      }
                                  }),
                                  1.0f);
}

void DieAction::OnFixedUpdate(eAction /*m_eStateID*/)
{
    if (!bDieYMove) {
        return;
    }
    if (MonsterActor* monster = Monster()) {
        // With a 0.02 s physics step the body sinks 1.25 units a second, and the delayed call ends
        // that after about one second.
        monster->transform().setLocalPosition(monster->transform().localPosition() - engine::Vector3(0.0f, SinkPerStep, 0.0f));
    }
}
