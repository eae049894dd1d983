/*
 * Drives a monster's weapon volume from launch to removal. The start routine aims types 1 and 2 at
 * the hero and turns the flight on; FixedUpdate then moves the volume, publishes speed and
 * direction and watches for a map change. OnTriggerEnter deals the damage. The end of the flight,
 * a map change and a contact that ends the volume go through Destroy_Obj, which decides whether
 * the object goes.
 */
#include "combat/monsters/MobWeaponCollision.h"

#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/GameLayers.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"

namespace {

constexpr float EffectSeconds = 2.0f;
constexpr float WallEndSeconds = 5.0f;
constexpr int WallLayer = 9;
constexpr double OwnerlessShare = 0.05;

bool PassableTag(const std::string& tag)
{
    return tag == "ThrowObjectPass" || tag == "NextMap" || tag == "NextPortal" || tag == "Open" || tag == "Close";
}

// Without a driver the map reads 0 both at the start and in later checks, so no change is seen.
int CurrentMap()
{
    const MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->curMap : 0;
}

}  // namespace

void MobWeaponCollision::Set(unsigned char _MobWType, engine::Vector3 _startPos, engine::Vector3 _targetPos, bool _nowMove)
{
    MobWeaponType = _MobWType;
    transform().setPosition(_startPos);
    m_Pos = _startPos;
    m_Target = _targetPos;
    MoveToTarget = _nowMove;
}

engine::Vector3 MobWeaponCollision::HeroPosition() const
{
    const MonsterInfo* waves = MonsterInfo::Instance();
    const PCActor* hero = waves != nullptr ? waves->pPCActor.get() : nullptr;
    return hero != nullptr ? hero->transform().position() : transform().position();
}

void MobWeaponCollision::Start()
{
    startRoutine(StartRoutine());
}

engine::Routine MobWeaponCollision::StartRoutine()
{
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) {
        pools->m_dicNowStage.push_back(engine::Ref<engine::SceneObject>(&gameObject()));
    }
    iCrateStage = CurrentMap();
    if (MobWeaponType == 2) {
        // Read before the detach below, which would leave no parent to take the launch point from.
        const engine::Transform* parent = transform().parent();
        m_Pos = parent != nullptr ? parent->position() : transform().position();
        transform().setParent(nullptr, true);
        transform().lookAt(HeroPosition());
    } else if (MobWeaponType == 1) {
        transform().setParent(nullptr, true);
        const engine::Vector3 at = transform().position();
        transform().setPosition(engine::Vector3(at.x, 0.0f, at.z));
        m_Pos = transform().position();
        engine::ClipPlayer* clips = gameObject().getComponent<engine::ClipPlayer>();
        transform().lookAt(HeroPosition());
        if (clips != nullptr) {
            // The run waits for the cast clip to end; without a clip player it begins at once.
            co_await engine::WaitSeconds{clips->length("SpellCast")};
            clips->play("Run");
        }
    } else {
        vBeforePos = transform().position();
        co_return;
    }
    // The target is read once, after any cast, so the volume heads for where the hero stands now
    // and does not follow later moves.
    MoveToTarget = true;
    m_Target = HeroPosition();
    vBeforePos = transform().position();
}

void MobWeaponCollision::FixedUpdate()
{
    if (MoveToTarget) {
        t += static_cast<float>(engine::Clock::FixedDeltaTime);
        transform().lookAt(m_Target);
        // t is seconds and also the share of the way, so a target 12 units off is approached at 12
        // units per second.
        transform().setPosition(engine::Vector3::Lerp(m_Pos, m_Target, t));
        if (t >= 1.0f) {
            Destroy_Obj();
        }
    }
    const engine::Vector3 at = transform().position();
    m_vDirection = (at - vBeforePos).normalized();
    fSpeed = (vBeforePos - at).magnitude() * 50.0f;
    // Stored only after direction and speed are taken from the old value; storing it earlier would
    // make both zero.
    vBeforePos = at;
    if (iCrateStage != CurrentMap()) {
        Destroy_Obj();
    }
}

void MobWeaponCollision::OnTriggerEnter(engine::Collider& other)
{
    const engine::SceneObject& body = other.gameObject();
    const int layer = body.layer();
    if (PassableTag(body.tag()) || layer == 0 || layer == GameLayers::MonsterCollider) {
        return;
    }
    if (layer == GameLayers::PcCollider) {
        if (PCActor* hero = body.getComponent<PCActor>()) {
            MonsterActor* owner = m_MonsterActor.get();
            if (owner != nullptr && owner->m_MonsterData) {
                const MonsterData& row = *owner->m_MonsterData;
                const double damage = Attack2 ? row.Attack2 : (Attack3 ? row.Attack3 : row.Attack1);
                hero->SetDamege(damage, false, 0.0, owner, "", true, true, row.Type);
            } else {
                // A share of current HP: a hero at 2000 HP is handed 100 damage, at 1000 HP only
                // 50.
                hero->SetDamege(hero->Get_HP() * OwnerlessShare, false, 0.0, nullptr, "", true, true, eMonsterType::None);
            }
        }
        if (const engine::SceneObject* effect = go_CollisionEffect.get()) {
            ShowEffect(*effect, transform().position(), v3_CollisionEffectScale);
            return;
        }
    }
    // A hero contact without an effect lands here too, with no delay. After a wall contact the
    // volume has up to 5 s left, in which flight and map check go on.
    Single::Coroutine()->WaitTime(engine::Action<>(this, &MobWeaponCollision::Destroy_Obj),
                                  layer == WallLayer ? WallEndSeconds : 0.0f);
}

void MobWeaponCollision::Destroy_Obj()
{
    // The flight end and the map check call this again on each physics step while the volume
    // lives, so this gate has to come before the effect.
    if (!Destroy_AfterCollision) {
        return;
    }
    if (const engine::SceneObject* effect = go_DestoryEffect.get()) {
        ShowEffect(*effect, transform().localPosition(), v3_DestoryEffectScale);
    }
    world().destroy(gameObject());
}

void MobWeaponCollision::ShowEffect(const engine::SceneObject& effect, engine::Vector3 at, engine::Vector3 scale)
{
    engine::SceneObject* copy = VoUtil::Get_Clone(effect, nullptr, at, scale);
    if (copy == nullptr) {
        return;
    }
    copy->setActive(true);
    world().destroy(*copy, EffectSeconds);
}
