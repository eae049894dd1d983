// PCActor: the hero's battle numbers. Every look-up reads the hero's side (m_bEnemy), and the weapon
// and symbol that enter the numbers are those of the side's main hero. A value x that grows by a
// factor f becomes x + x * f, in the order listed.

#include <algorithm>
#include <cmath>
#include <limits>

#include "account/ServerInfo.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/LevelingData.h"
#include "data/MyValue.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/RelicStat.h"
#include "data/SkillData.h"
#include "data/Table_Leveling.h"
#include "data/Table_Skill.h"
#include "data/Table_UserLevel.h"
#include "data/VoUtil_Data.h"

namespace {

// Factors are fractions, and successive calls compound: 100 grown by 0.5 and then by 0.2 gives
// 180, not 170. A factor of 0 leaves x as it is, which is why the look-ups below return 0 when
// they have nothing to add.
void Grow(double& x, double f)
{
    x = x + x * f;
}


}  // namespace

// Without a running driver the mode counts as Main, for which ModeRelic gives no bonus.
eGameMode PCActor::GameMode()
{
    const MainToIngameBase* driver = MainToIngameBase::Current();
    return driver != nullptr ? driver->m_eGameMode : eGameMode::Main;
}

// Drops the fraction toward zero and holds the result inside the int range while keeping it a
// double: -7.9 gives -7, and 3e9 gives 2147483647.
double PCActor::TruncToInt32(double value)
{
    // NaN has to be caught first, because every comparison with it is false and the clamp would
    // let it through.
    if (std::isnan(value)) {
        return 0.0;
    }
    const double low = static_cast<double>(std::numeric_limits<int>::min());
    const double high = static_cast<double>(std::numeric_limits<int>::max());
    return std::trunc(std::clamp(value, low, high));
}

const PcWeaponData& PCActor::MainWeapon() const
{
    // A shared default record lets the method return a reference even without a driver, so callers
    // chain calls on it without a null check.
    static const PcWeaponData empty;
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->GetMainPcWeaponData(m_bEnemy) : empty;
}

const PcSymbolData& PCActor::MainSymbol() const
{
    static const PcSymbolData empty;
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->GetMainm_pPcSymbolData(m_bEnemy) : empty;
}

// Turns the account experience of the hero's own side into a level that LevelRow adds to the
// hero's level. With no user record for that side the experience stays 0, and the table is asked
// for the level of 0.
int PCActor::GetAddLv() const
{
    const Table_UserLevel* levels = Table_UserLevel::Instance();
    if (levels == nullptr) {
        return 0;
    }
    const ServerInfo* server = ServerInfo::Instance();
    double exp = 0.0;
    if (m_bEnemy && server->m_EnemyUserInfo && server->m_EnemyUserInfo->Common) {
        exp = server->m_EnemyUserInfo->Common->Exp;
    } else if (!m_bEnemy && server->m_UserInfo && server->m_UserInfo->Common) {
        exp = server->m_UserInfo->Common->Exp;
    }
    return levels->Get_Level_byExp(exp);
}

// Finds the table row for hero level plus account level. The result points into the table's own
// vector, so it must not be freed or kept across a change of that list. It is null without a
// table, rows or hero record, and callers must check for that.
const LevelingData* PCActor::LevelRow() const
{
    const Table_Leveling* table = Table_Leveling::Instance();
    if (table == nullptr || table->list_LevelingData.empty() || m_pPCData == nullptr) {
        return nullptr;
    }
    const std::vector<LevelingData>& rows = table->list_LevelingData;
    // A level past the table reads its last row (and a level below the first its first row).
    const long long r = static_cast<long long>(m_pPCData->Level) + GetAddLv() - 1;
    const long long last = static_cast<long long>(rows.size()) - 1;
    // The minus 1 above turns a level counted from 1 into an index: level 10 with 5 added reads
    // index 14, or index 11 when the table has 12 rows. The empty check has to come first, since a
    // clamp with an upper bound of -1 is undefined.
    return &rows[static_cast<std::size_t>(std::clamp(r, 0LL, last))];
}

// Main heroes and companions draw on separate relics. The value is in percent points, so callers
// divide it by 100 before growing a number with it.
double PCActor::RelicOf(eRelic main, eRelic co) const
{
    return RelicStat::Get_RelicStat(m_bEnemy, m_bHero ? main : co);
}

// At most one of the three relics applies, picked by the current mode; in any other mode the 0
// leaves the grown value unchanged.
double PCActor::ModeRelic(eRelic pvp, eRelic timeAttack, eRelic goldAttack) const
{
    switch (GameMode()) {
    case eGameMode::PvP: return RelicStat::Get_RelicStat(m_bEnemy, pvp);
    case eGameMode::TimeAttak: return RelicStat::Get_RelicStat(m_bEnemy, timeAttack);
    case eGameMode::GoldAttack: return RelicStat::Get_RelicStat(m_bEnemy, goldAttack);
    default: return 0.0;
    }
}

// `add` asks for the value at a level above the hero's current one, which lets the UI figures
// preview an upgrade; 0 gives the present value.
double PCActor::TranscendValue(int add) const
{
    const int job = m_pPlayerData != nullptr ? m_pPlayerData->Job : 0;
    const int level = m_pPCData != nullptr ? m_pPCData->TranscendLevel : 0;
    return MyValue::Get_HeroTranscendValue(job, level + add);
}

// Builds the maximum from the level row, compounding each bonus. With HP 1000, HpRatio 1.2, a
// symbol ratio of 0.5, a passive of 0.1 and a relic of 20, the steps are 1200, 1800, 1980 and
// 2376. Without a row or player data the result is 0.
double PCActor::MaxHpOf(bool bModeRelic, int addTranscendLevel) const
{
    const LevelingData* row = LevelRow();
    if (row == nullptr || m_pPlayerData == nullptr) {
        return 0.0;
    }
    double h = row->HP * m_pPlayerData->HpRatio;
    Grow(h, MainSymbol().GetHpRatio(false, m_bEnemy, true));
    Grow(h, Get_PassiveSkillValue(eSkill::HP, 0.01f));
    Grow(h, RelicOf(eRelic::Relic_HP, eRelic::Relic_Co_HP) / 100.0);
    if (bModeRelic) {
        Grow(h, ModeRelic(eRelic::Relic_PVPHP, eRelic::Relic_TimeattackHP, eRelic::Relic_GolVolHP) / 100.0);
    }
    Grow(h, TranscendValue(addTranscendLevel));
    Grow(h, MyValue::Get_ProfileBuff(eItem::Heroface, m_bEnemy));
    return h;
}

double PCActor::GetMaxHp() const
{
    return MaxHpOf(true, 0);
}

// Leaves out the mode relics, so the figure shown does not change with the mode and can be lower
// than the maximum used in battle.
double PCActor::GetUIHP(int addTranscendLevel) const
{
    return MaxHpOf(false, addTranscendLevel);
}

void PCActor::LevelUp()
{
    const LevelingData* row = LevelRow();
    if (row != nullptr && m_pPlayerData != nullptr) {
        // Only the base attack is stored. GetAttack applies weapon, passive, relic and transcend
        // factors at each read, so including them here would count them twice.
        Set_Attack(row->Attack * m_pPlayerData->AttackRatio);
    }
    Set_MaxHP(GetMaxHp());
}

// Scales the stored attack itself, so repeated calls compound. The fraction is lost each time: 105
// at a ratio of 0.5 becomes 52.
void PCActor::ResetAttck(float fAttackRatio)
{
    Set_Attack(TruncToInt32(Get_Attack() * fAttackRatio));
}

// The attack of one hit. `bCritical` is handed to the weapon's ratio call, the only step here that
// can change it, and the caller passes it on with the damage.
double PCActor::GetAttack(bool& bCritical, const Actor* /*monster*/, bool bRatio) const
{
    double a = Get_Attack();
    // Critical damage goes into the weapon's ratio as one summed fraction instead of growing the
    // attack by itself: a relic of 30 and a passive of 0.2 make 0.5.
    const double c = RelicOf(eRelic::Relic_CriticalDamage, eRelic::Relic_Co_CriticalDamage) / 100.0 +
                     Get_PassiveSkillValue(eSkill::CriticalDamage, 0.01f);
    Grow(a, MainWeapon().GetAttackRatio(bCritical, m_bHero, c, m_bEnemy));
    Grow(a, Get_PassiveSkillValue(eSkill::Attack, 0.01f));
    Grow(a, RelicOf(eRelic::Relic_Attack, eRelic::Relic_Co_Attack) / 100.0);
    Grow(a, ModeRelic(eRelic::Relic_PVPAttack, eRelic::Relic_TimeattackAttack, eRelic::Relic_GolVolAttack) / 100.0);
    Grow(a, TranscendValue(0));
    Grow(a, MyValue::Get_ProfileBuff(eItem::Frame, m_bEnemy));
    // The buff is a plain multiplier, so its neutral value is 1, not 0 as for Grow. `bRatio` adds
    // the body's own m_fAttackRatio, which a transformation sets.
    return a * VoUtil::Doyouhaveabuff(2, m_bEnemy) * (bRatio ? m_fAttackRatio : 1.0f);
}

// Follows the chain of GetAttack without critical damage, mode relics and m_fAttackRatio, so a
// real hit can differ from the number shown.
double PCActor::GetUIAttack(int addTranscendLevel) const
{
    double a = Get_Attack();
    Grow(a, MainWeapon().GetAttackRatio(false, m_bEnemy, true));
    Grow(a, Get_PassiveSkillValue(eSkill::Attack, 0.01f));
    Grow(a, RelicOf(eRelic::Relic_Attack, eRelic::Relic_Co_Attack) / 100.0);
    Grow(a, TranscendValue(addTranscendLevel));
    Grow(a, MyValue::Get_ProfileBuff(eItem::Frame, m_bEnemy));
    return a * VoUtil::Doyouhaveabuff(2, m_bEnemy);
}

double PCActor::GetSkillAttack(eSkill _eSkill) const
{
    const Table_Skill* skills = Table_Skill::Instance();
    const SkillData* K = skills != nullptr ? skills->Get_SkillData(_eSkill) : nullptr;
    if (K == nullptr || m_pPlayerData == nullptr) {
        return 0.0;
    }
    const int L = K->Get_Level(m_bEnemy, m_pPlayerData->Player);
    bool critical = false;
    // The skill multiplies a full hit by a factor linear in its level: Value3 of 2, Value4 of 0.5
    // and level 4 make 4 times the attack.
    double a = GetAttack(critical, nullptr, true) * (static_cast<double>(K->Value3) + static_cast<double>(K->Value4) * L);
    // Relic and passive are added before growing, so they do not compound with each other: 20 and
    // 0.1 raise the damage once by 0.3.
    Grow(a, RelicOf(eRelic::Relic_VirtueofSkill, eRelic::Relic_Co_VirtueofSkill) / 100.0 +
                Get_PassiveSkillValue(eSkill::VirtueofSkill, 0.01f));
    return a;
}

// Uses the level formula and bonus of GetSkillAttack but no attack, so the result is a bare
// coefficient. It is 0 when the skill row or player data is absent.
double PCActor::GetSkillBuff(eSkill _eSkill) const
{
    const Table_Skill* skills = Table_Skill::Instance();
    const SkillData* K = skills != nullptr ? skills->Get_SkillData(_eSkill) : nullptr;
    if (K == nullptr || m_pPlayerData == nullptr) {
        return 0.0;
    }
    const int L = K->Get_Level(m_bEnemy, m_pPlayerData->Player);
    double b = static_cast<double>(K->Value3) + static_cast<double>(K->Value4) * L;
    Grow(b, RelicOf(eRelic::Relic_VirtueofSkill, eRelic::Relic_Co_VirtueofSkill) / 100.0 +
                Get_PassiveSkillValue(eSkill::VirtueofSkill, 0.01f));
    return b;
}

// `fRatio` converts the table's unit: with 0.01 a table value of 25 comes back as 0.25, ready for
// Grow. A hero without skills, or a skill without a row, gives 0.
float PCActor::Get_PassiveSkillValue(eSkill _skill, float fRatio) const
{
    if (m_pPCData == nullptr || m_pPCData->Skills.Empty()) {
        return 0.0f;
    }
    const Table_Skill* skills = Table_Skill::Instance();
    const SkillData* K = skills != nullptr ? skills->Get_SkillData(_skill) : nullptr;
    if (K == nullptr) {
        return 0.0f;
    }
    // Such passives only strengthen companions.
    if (m_bHero && !K->IncludeMain) {
        return 0.0f;
    }
    return K->Get_Value_perLevel(m_bEnemy, m_pPCData->CardIndex, false) * fRatio;
}

// Reads the hero's own weapon, not the side's main one. The throw test comes first, so a
// DarkelfDagger with a throw speed gets 7.5 and not 1.7; no weapon gives 2.8.
float PCActor::GetAttackLen() const
{
    const PcWeaponData* own = m_pPcWeaponData;
    if (own != nullptr && own->ThrowSpeed != 0.0f) {
        return 7.5f;
    }
    if (own != nullptr && own->PCWeapon == ePcWeapon::DarkelfDagger) {
        return 1.7f;
    }
    return 2.8f;
}

// The speed buff is added here, unlike the attack and attack-speed buffs, which multiply.
double PCActor::GetUIMoveSpeed() const
{
    return static_cast<double>(MainWeapon().GetAddMoveSpeed(false, m_bEnemy)) + 8.0 + VoUtil::Doyouhaveabuff(1, m_bEnemy);
}

// Combines the hero's own clip speed with the side's attack speed, so a hero without a weapon
// shows 0.
double PCActor::GetUIAttackSpeed() const
{
    const float aniSpeed = m_pPcWeaponData != nullptr ? m_pPcWeaponData->AniSpeed : 0.0f;
    return static_cast<double>(aniSpeed) * GetUIReJoinAttackSpeed();
}

double PCActor::GetUIReJoinAttackSpeed() const
{
    return static_cast<double>(MainWeapon().GetAttackSpeed(false, m_bEnemy)) * VoUtil::Doyouhaveabuff(3, m_bEnemy);
}

double PCActor::GetUICriRatio() const
{
    return MainWeapon().GetCriRatio(m_bHero, m_bEnemy) * 100.0;
}

// Sums three fractions before the step to percent: 1.5, 0.2 and 0.3 show as 200.
double PCActor::GetUICriDmgRatio() const
{
    return (MainWeapon().GetUICriDmgRatio(false, m_bEnemy, true) + Get_PassiveSkillValue(eSkill::CriticalDamage, 0.01f) +
            RelicOf(eRelic::Relic_CriticalDamage, eRelic::Relic_Co_CriticalDamage) / 100.0) *
           100.0;
}

double PCActor::GetUIDmgReflex() const
{
    return MainSymbol().DmgReflexRatio(false, m_bEnemy, true) * 100.0;
}

// The symbol's ratio is the share of damage still taken, so 0.8 shows as a reduction of 20.
double PCActor::GetUIDmgReductionRatio() const
{
    return (1.0 - MainSymbol().DmgReductionRatio(false, m_bEnemy)) * 100.0;
}

double PCActor::GetUIEvasion() const
{
    return static_cast<double>(MainSymbol().EvasionRatio(false, m_bEnemy)) * 100.0;
}

double PCActor::GetUIVampireBloodRatio() const
{
    return static_cast<double>(MainSymbol().VampireBloodRatio(false, m_bEnemy)) * 100.0;
}
