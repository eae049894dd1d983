#include "combat/kinds/KindAction.h"

#include <set>
#include <stdexcept>

#include "combat/monsters/BowAttackAction.h"
#include "combat/monsters/MonsterActor.h"
#include "engine/core/World.h"
#include "framework/EnumNames.h"
#include "framework/VoUtil.h"

namespace {

/// A row's argument with a kind argument put in its place.
const MonsterArg& Resolve(const MonsterArg& arg, const std::vector<MonsterArg>& kindArgs)
{
    if (const KindArg* ref = std::get_if<KindArg>(&arg)) {
        if (ref->index < 0 || static_cast<size_t>(ref->index) >= kindArgs.size()) {
            throw std::invalid_argument("kind argument " + std::to_string(ref->index) + " missing");
        }
        return kindArgs[static_cast<size_t>(ref->index)];
    }
    return arg;
}

/// Logs a line once per text (a missing state class shows in every monster of its kind).
void LogOnce(engine::World& world, const std::string& text)
{
    static std::set<std::string> said;
    if (said.insert(text).second) {
        world.log().warning(text);
    }
}

std::string IdName(eAction id)
{
    const auto name = EnumToName(id);
    return name ? std::string(*name) : std::to_string(static_cast<int>(id));
}

}  // namespace

KindAction::KindAction(std::string_view className, std::vector<MonsterArg> args)
    : m_strClassName(className), m_args(std::move(args))
{
}

MonsterActor* KindAction::Monster() const { return dynamic_cast<MonsterActor*>(m_pActor.get()); }

void KindAction::Monsterinit(engine::ClipPlayer* animation, Actor* pActor)
{
    MonsterAction::Monsterinit(animation, pActor);
    const std::vector<MonsterStateRow>* rows = MonsterStateTable::Rows(m_strClassName);
    if (rows == nullptr) {
        return;
    }
    std::vector<std::pair<std::string_view, eAction>> callbacks;
    for (const MonsterStateRow& row : *rows) {
        const MonsterStateMaker maker = MonsterStateTable::StateMaker(row.stateClass);
        if (maker == nullptr) {
            if (pActor != nullptr) {
                LogOnce(pActor->world(), std::string(m_strClassName) + ": state class " + std::string(row.stateClass) +
                                             " is not there, " + IdName(row.id) + " left out");
            }
            continue;
        }
        try {
            std::vector<MonsterArg> params;
            params.reserve(row.params.size());
            for (const MonsterArg& param : row.params) {
                params.push_back(Resolve(param, m_args));
            }
            const MonsterArg& clip = Resolve(row.clip, m_args);
            const std::string* name = std::get_if<std::string>(&clip);
            if (name == nullptr) {
                throw std::invalid_argument("clip is not a name");
            }
            CreateState(maker(row.id, *name, this, params));
            if (!row.callback.empty()) {
                callbacks.emplace_back(row.callback, row.id);
            }
        } catch (const std::invalid_argument& wrong) {
            if (pActor != nullptr) {
                pActor->world().log().error(std::string(m_strClassName) + " " + IdName(row.id) + ": " +
                                            wrong.what());
            }
        }
    }
    for (const auto& [callback, id] : callbacks) {
        if (ActionState* state = GetStateInfo(id)) {
            BindCallback(callback, *state);
        }
    }
}

void KindAction::BindCallback(std::string_view callback, ActionState& state)
{
    if (Actor* actor = m_pActor.get()) {
        actor->world().log().error(std::string(m_strClassName) + " has no callback " + std::string(callback) + " for " +
                                   IdName(state.m_eStateID));
    }
}

// ------------------------------------------------------------------------------------------ StateParams

StateParams::StateParams(const std::vector<MonsterArg>& params, size_t count, std::string_view stateClass)
    : m_params(params), m_stateClass(stateClass)
{
    if (params.size() != count) {
        throw std::invalid_argument(std::string(stateClass) + " takes " + std::to_string(count) + " parameters, not " +
                                    std::to_string(params.size()));
    }
}

const MonsterArg& StateParams::At(size_t i) const { return m_params.at(i); }

void StateParams::Wrong(size_t i, const char* type) const
{
    throw std::invalid_argument(std::string(m_stateClass) + " parameter " + std::to_string(i) + " is not " + type);
}

int StateParams::I(size_t i) const
{
    const int* v = std::get_if<int>(&At(i));
    if (v == nullptr) {
        Wrong(i, "an int");
    }
    return *v;
}

float StateParams::F(size_t i) const
{
    if (const float* v = std::get_if<float>(&At(i))) {
        return *v;
    }
    if (const int* v = std::get_if<int>(&At(i))) {
        return static_cast<float>(*v);
    }
    Wrong(i, "a number");
}

bool StateParams::B(size_t i) const
{
    const bool* v = std::get_if<bool>(&At(i));
    if (v == nullptr) {
        Wrong(i, "a flag");
    }
    return *v;
}

eAction StateParams::A(size_t i) const
{
    const eAction* v = std::get_if<eAction>(&At(i));
    if (v == nullptr) {
        Wrong(i, "a state id");
    }
    return *v;
}

std::string StateParams::S(size_t i) const
{
    const std::string* v = std::get_if<std::string>(&At(i));
    if (v == nullptr) {
        Wrong(i, "a text");
    }
    return *v;
}

eWeapon StateParams::W(size_t i) const
{
    const MonsterWeapon* v = std::get_if<MonsterWeapon>(&At(i));
    if (v == nullptr) {
        Wrong(i, "a projectile");
    }
    return VoUtil::StringToEnum<eWeapon>(v->name);
}

std::vector<int> StateParams::Ints(size_t i) const
{
    const std::vector<int>* v = std::get_if<std::vector<int>>(&At(i));
    if (v == nullptr) {
        Wrong(i, "a list of ints");
    }
    return *v;
}

std::vector<eAction> StateParams::Actions(size_t i) const
{
    const std::vector<eAction>* v = std::get_if<std::vector<eAction>>(&At(i));
    if (v == nullptr) {
        Wrong(i, "a list of state ids");
    }
    return *v;
}

std::vector<std::string> StateParams::Strings(size_t i) const
{
    const std::vector<std::string>* v = std::get_if<std::vector<std::string>>(&At(i));
    if (v == nullptr) {
        Wrong(i, "a list of texts");
    }
    return *v;
}

// ---------------------------------------------------------------------------------------------- kindrow

namespace kindrow {

MonsterStateRow Wake(eAction id, std::string clip, eAction eNext, Ids arr, float fAniSpeed, bool bCollsion)
{
    // fMin, fMax, eNextAction, fMaxCheckLen, bThrowLine, fAniSpeed, bCollsion, arrAction, fHomming, bGuidLine, bRotate
    return {id, "IdleToWalkOrAttackAction", std::move(clip),
            {0.0f, 0.0f, eNext, -1.0f, false, fAniSpeed, bCollsion, std::move(arr), 0.2f, false, true}};
}

MonsterStateRow Idle(eAction eNext, Ids arr) { return Wake(eAction::Idle, "Idle", eNext, std::move(arr)); }

MonsterStateRow Spawn(eAction eNext, std::string clip, float fAniSpeed)
{
    return Wake(eAction::Spawn, std::move(clip), eNext, {}, fAniSpeed, false);
}

MonsterStateRow PlainSpawn(eAction eNext) { return {eAction::Spawn, "LocalAction", std::string("Spawn"), {eNext}}; }

MonsterStateRow BossIdle(Ids arr, bool bNowAttck)
{
    return {eAction::Idle, "IdleToRunOrAttckAction", std::string("Idle"), {std::move(arr), bNowAttck, 0.0f, 0.0f}};
}

MonsterStateRow Die() { return {eAction::Die, "DieAction", std::string("Die"), {eAction::None}}; }

MonsterStateRow Damage(eAction eNext) { return {eAction::Damage, "DamageAction", std::string("Damage"), {eNext, true, false}}; }

MonsterStateRow Walk(eAction eNext, eAction id)
{
    return {id, "NowPositonToCircleMoveAction", std::string("Walk"), {eNext, 3.0f, 1.0f}};
}

MonsterStateRow Chase(eAction id, std::string clip, eAction eNext, float fCheckLen, Ids arr, float fMoveRatio, float fAniSpeed)
{
    return {id, "PcTargetRunAction", std::move(clip), {eNext, std::move(arr), fCheckLen, fMoveRatio, fAniSpeed, true}};
}

MonsterStateRow Bow(eAction id, MonsterArg clip, MonsterArg fScale, MonsterArg iAttackTic, int iCount, MonsterArg arrCrateTiming,
                    bool bTarget, std::string_view callback)
{
    return {id, "BowAttackAction", std::move(clip),
            {std::move(fScale), std::move(iAttackTic), true, iCount, std::move(arrCrateTiming), -1.0f, bTarget}, callback};
}

MonsterStateRow Stab(eAction id, MonsterArg clip, float fAniSpeed, MonsterArg fStartMove, MonsterArg fEndMove, float fAttackSpeed,
                     float fAngle, int iAttackCount, eAction eNext, bool bAttack, float fMinAngle)
{
    return {id, "StabAttckAction", std::move(clip),
            {fAniSpeed, std::move(fStartMove), std::move(fEndMove), fAttackSpeed, fAngle, iAttackCount, -1.0f, -1.0f, bAttack,
             eNext, fMinAngle, true}};
}

MonsterStateRow Bounce(std::string clip, float fRatio, eAction eNext, int iCount)
{
    return {eAction::Run, "ReflectionMoveAction", std::move(clip), {fRatio, eNext, iCount}};
}

MonsterStateRow Summons(eAction id, std::string clip, float fSummonTime, float fMin, float fMax, eAction eNext,
                        std::vector<std::string> list, int iCount)
{
    return {id, "SummonsAction", std::move(clip), {fSummonTime, fMin, fMax, eNext, std::move(list), iCount}};
}

MonsterStateRow Charge(eAction id, std::string clip, eAction eNext, float fMoveSpeedRatio, bool bDirection, int iCount,
                       float fCrateTime)
{
    return {id, "CollsionMoveAttackAction", std::move(clip), {eNext, fMoveSpeedRatio, bDirection, iCount, fCrateTime}};
}

MonsterStateRow AfterJump(eAction id, float fStartMove, float fEndMove, eAction eNext, bool bAttack, float fJumpLen, int iCount,
                          int iCrateCount, float fEffectScale)
{
    return {id, "AttackAfterJumpAction", std::string("Jump"),
            {fStartMove, fEndMove, eNext, bAttack, fJumpLen, iCount, iCrateCount, fEffectScale, MonsterWeapon{"SniperBlueOBJ"}}};
}

MonsterStateRow Leap(float fJumpLen, float fEffectScale)
{
    return {eAction::Attck, "AttackJumpAction", std::string("Attack4"),
            {0.073f, 0.31f, eAction::Idle, fJumpLen, 0.34f, 0.7f, fEffectScale}};
}

}  // namespace kindrow

// ------------------------------------------------------------------------------------------------ shots

engine::Vector3 GroundDirection(engine::Vector3 from, engine::Vector3 to)
{
    engine::Vector3 d = to - from;
    d.y = 0.0f;
    return d.magnitude() > 0.0f ? d.normalized() : engine::Vector3{};
}

bool BindShot(ActionState& state, engine::Action<engine::Vector3> shot)
{
    auto* bow = dynamic_cast<BowAttackAction*>(&state);
    if (bow == nullptr) {
        return false;
    }
    bow->m_actionCrate = std::move(shot);
    return true;
}
