// The hero's damage intake, its other HP changes and the invincibility window.

#include <string>

#include "account/ServerInfo.h"
#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/PcSymbolData.h"
#include "data/RelicStat.h"
#include "engine/core/World.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

namespace {

// Turns hits into HP loss, death or knock-back, and holds the other ways HP and MaxHP change. A
// hit runs through SetDamege in a fixed order: invincibility, evasion, reflection, reduction,
// shield, HP, then death or stagger. SetTrapDamage feeds the same path behind a timer, while SetHp
// and SetMaxHp change HP without those stages. ResetInfo opens the invincibility window that
// SetDamege tests first.
const char* const PainLines[] = {"아악", "어쭈!! 아픈데", "아프다고!!", "허헉", "열받는데!!"};
constexpr float PainSeconds = 1.2f;
constexpr float EvadeSeconds = 0.4f;
constexpr float HpNumberSeconds = 0.5f;
constexpr float InvincibleSeconds = 2.0f;

const PcSymbolData& SideSymbol(bool bEnemy)
{
    // Without a driver the callers still get a valid reference, to one shared default row.
    static const PcSymbolData empty;
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->GetMainm_pPcSymbolData(bEnemy) : empty;
}

eGameMode RunningMode()
{
    const MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->m_eGameMode : eGameMode::Main;
}

double HeldResurrections()
{
    // Each link is tested, so a missing server, account or Common part counts as no resurrections
    // held.
    const ServerInfo* server = ServerInfo::Instance();
    const SC_UserInfo* account = server != nullptr ? server->m_UserInfo.get() : nullptr;
    return account != nullptr && account->Common ? account->Common->Money_Resurrection : 0.0;
}

}  // namespace

void PCActor::SetDamege(double iDamege, bool bCritical, double /*fRatio*/, Actor* pAttacker, const std::string& /*szInfo*/,
                        bool /*bEffect*/, bool /*bCameraMove*/, eMonsterType /*eDamageType*/)
{
    // Leaving here also skips the reflection, so hitting an invincible hero costs the attacker
    // nothing.
    if (iDamege == 0.0 || Iinvincibility) {
        return;
    }
    m_fResurrectionTime = 0.15f;
    const PcSymbolData& symbol = SideSymbol(m_bEnemy);
    // An evaded hit ends before the reflection: the attacker takes nothing back and the shield
    // ring keeps its orbs.
    if (symbol.IsEvasion(m_bHero, m_bEnemy)) {
        SetInfo("회피", engine::Color::yellow(), EvadeSeconds);
        return;
    }
    // The attacker takes its reflection of the full hit, also when the shield then absorbs it.
    if (pAttacker != nullptr) {
        // The reflected hit carries no attacker, so a hero that receives it cannot reflect it
        // again and the two calls cannot bounce forever. The amount comes from the unreduced hit:
        // a ratio of 0.1 on a hit of 200 sends back 20.
        pAttacker->SetDamege(symbol.DmgReflexRatio(false, m_bEnemy, true) * iDamege, false, 0.0, nullptr, "", true, true,
                             eMonsterType::None);
    }
    // The ratio is the share that gets through, not the share removed: 0.8 on a hit of 100 leaves
    // 80.
    const double reduced = static_cast<double>(symbol.DmgReductionRatio(false, m_bEnemy)) * iDamege;
    if (CircleMoveBase* shield = m_pShield.get()) {
        // True means the hit was absorbed and the hero's HP stays untouched. On false the ring is
        // removed, and this same hit goes on to the HP.
        if (shield->DelObject()) {
            return;
        }
        world().destroy(shield->gameObject());
        m_pShield.reset();
    }
    Set_HP(VoMath::Clamp(Get_HP() - reduced, 0.0, Get_MaxHP()));
    // The number is the reduced hit, not the HP really lost: 80 against a hero with 50 HP is
    // passed as 80, while the bar ratio uses the clamped HP.
    ShowDamage(reduced, bCritical, Get_HP() / Get_MaxHP(), "", true);
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->Set(Get_HP() <= 0.0 ? std::string("0") : VoUtil::GetStringNum(Get_HP(), true));
    }
    // The state test makes the death steps run once; a later hit on a body already in Die falls
    // through to the knock-back test, which refuses that state.
    if (Get_HP() <= 0.0 && !m_cAction->IsState(eAction::Die)) {
        m_bDie = true;
        if (PCActor* other = AlterEgo.get()) {
            other->m_bDie = true;
        }
        m_cAction->ChangeToState(eAction::Die, 0.2f);
        if (HPSliderBase* bar = m_HPSlider.get()) {
            bar->gameObject().setActive(false);
        }
        // The death of any other hero ends here; only a main hero's death decides the outcome of
        // the mode.
        if (!m_bHero) {
            return;
        }
        MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
        // Each side mode returns from its own case, so the party's death and the resurrection
        // offer below belong to the main road alone.
        switch (RunningMode()) {
        case eGameMode::TimeAttak:
            if (driver != nullptr) {
                driver->EndTimeAttack();
            }
            return;
        case eGameMode::GoldAttack:
            if (driver != nullptr) {
                driver->EndGoldAttack();
            }
            return;
        case eGameMode::PvP:
            return;
        case eGameMode::Main:
            break;
        }
        if (driver != nullptr) {
            // The whole active party on the player's side falls with its main hero.
            for (PCActor* hero : driver->HeroBodies(false)) {
                if (hero->gameObject().activeInHierarchy()) {
                    hero->m_cAction->ChangeToState(eAction::Die, 0.2f);
                }
            }
        }
        InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current();
        // The offer needs both the boss display and a resurrection in hand. Its two callbacks lead
        // to Resurrection or DieLogic; otherwise the defeat follows at once.
        if (hud != nullptr && hud->IsBossEyeShown() && HeldResurrections() > 0.0) {
            hud->OpenResurrectionPopup(engine::Action<>(this, &PCActor::Resurrection), engine::Action<>(this, &PCActor::DieLogic));
        } else {
            DieLogic();
        }
        return;
    }
    // The state is tested first, so a hero in another state, such as Die, is not interrupted and
    // no chance is rolled.
    if (!KnockBackState(m_cAction->m_eStateID) || !VoUtil::RandomTrue(KnockBackChance(pAttacker))) {
        return;
    }
    // The push goes backwards from the hero's own facing, wherever the attacker stands.
    m_vDamageDirection = transform().forward() * -1.0f;
    m_cAction->m_fDamageMoveSpeed = 0.0f;
    m_cAction->ChangeToState(VoUtil::RandomTrue(0.5f) ? eAction::Damage1 : eAction::Damage3, 0.2f);
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->SetTalk(PainLines[VoUtil::RandomRange(0, 4)], PainSeconds);
    }
}

float PCActor::KnockBackChance(const Actor* pAttacker) const
{
    if (pAttacker == nullptr) {
        return 0.25f;
    }
    const float c = pAttacker->IsBoss() ? 0.5f : 0.25f;
    const float relic = static_cast<float>(RelicStat::Get_RelicStat(m_bEnemy, eRelic::Relic_Knockback));
    // The relic lowers the chance in proportion: a boss hit with a relic of 20 gives 0.5 - 0.5 *
    // 20 / 100 = 0.4. A hit without an attacker returned earlier and ignores the relic.
    return c - c * relic / 100.0f;
}

bool PCActor::KnockBackState(eAction state)
{
    switch (state) {
    case eAction::Idle:
    case eAction::Attck:
    case eAction::Attck2:
    case eAction::ArrowAttck:
    case eAction::MonsterTargetRun: return true;
    default: return false;
    }
}

void PCActor::SetTrapDamage(int iDamege)
{
    if (m_fTrapDamageCheckTime > 0.0f) {
        return;
    }
    // The pause starts before the hit is resolved, so an evaded or absorbed trap hit uses it up
    // too.
    m_fTrapDamageCheckTime = 1.0f;
    SetDamege(iDamege, false, 0.0, nullptr, "", true, true, eMonsterType::Trap);
}

void PCActor::SetHp(double iHp, bool _passive, engine::SceneObject* goHp, bool /*bHPUpSkill*/)
{
    if (iHp == 0.0) {
        return;
    }
    // The floating number shows the requested amount: healing 50 at 90 of 100 HP shows 50 though
    // the HP stops at 100.
    SetInfo(VoUtil::GetStringNum(iHp, true), iHp > 0.0 ? engine::Color::green() : engine::Color::red(), HpNumberSeconds);
    Set_HP(VoMath::Clamp(Get_HP() + iHp, 0.0, Get_MaxHP()));
    UpdatdHpSlider();
    // A passive change leaves goHp alone, so the object stays with the caller.
    if (_passive) {
        return;
    }
    if (goHp != nullptr) {
        world().destroy(*goHp, 1.0f);
    }
    // The heal effect is an asset; a build without it shows none.
    if (world().resources().findTemplate("Effect/Heal") == nullptr) {
        return;
    }
    if (engine::SceneObject* effect = world().instantiate("Effect/Heal", &gameObject())) {
        effect->transform().setLocalPosition({0.0f, 0.1f, 0.0f});
        effect->transform().setLocalRotation(engine::Quaternion{});
        world().destroy(*effect, 2.0f);
    }
}

void PCActor::SetHp(float fRatio)
{
    // The ratio is taken from MaxHP, not from the missing HP: 0.25 with a MaxHP of 400 asks for
    // 100.
    SetHp(static_cast<double>(fRatio) * Get_MaxHP(), false, nullptr, false);
}

void PCActor::ResetInfo()
{
    m_bHeadShot = false;
    Iinvincibility = true;
    m_bStopAnger = true;
    m_bTatget = false;
    // With the server flag: a mode change before the window ends must not leave the hero invincible.
    const engine::Ref<PCActor> self(this);
    Single::Coroutine()->WaitTime(engine::Action<>([self] {
                                      // The hero may be gone when the timer fires, so the
                                      // reference is checked again before the flags are restored.
                                      if (PCActor* hero = self.get()) {
                                          hero->Iinvincibility = false;
                                          hero->m_bTatget = true;
                                      }
                                  }),
                                  InvincibleSeconds, true);
}

void PCActor::DamageReflex(Actor* pMob, double iDamege)
{
    if (pMob != nullptr) {
        pMob->SetDamege(iDamege, false, 0.0, nullptr, "", true, true, eMonsterType::None);
    }
}

void PCActor::SetMaxHp(double fHpRatio, bool heal)
{
    const double amount = SkillUpMaxHP * fHpRatio;
    // MaxHP must change before SetHp, which clamps to it. A hero at 1000 of 1000 raised by 100
    // reaches 1100 of 1100; in the other order the clamp would swallow the heal.
    Set_MaxHP(Get_MaxHP() + amount);
    // Only a raise can skip the HP change. A negative ratio takes the amount from HP as well: with
    // SkillUpMaxHP 1000 and a ratio of -0.1, 1050 of 1100 becomes 950 of 1000.
    if (amount > 0.0 && !heal) {
        return;
    }
    SetHp(amount, false, nullptr, false);
}
