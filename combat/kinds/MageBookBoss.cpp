#include "combat/kinds/MageBookBoss.h"

#include <set>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "combat/monsters/MonsterStateKit.h"
#include "combat/monsters/ParticleCollision2.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "framework/MonoSingleton.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"

using namespace kindrow;
using E = eAction;

namespace {

constexpr float Fade = 0.2f;
constexpr float MarkHeight = 0.15f;

/// Logs a line once per run (each boss of a scene would say the same).
void LogOnce(engine::World& world, const std::string& text)
{
    static std::set<std::string> said;
    if (said.insert(text).second) {
        world.log().warning(text);
    }
}

}  // namespace

void Chapter3SkeletonMageBookBossAction::Monsterinit(engine::ClipPlayer* animation, Actor* pActor)
{
    m_goTeleportEffect = engine::Ref<engine::SceneObject>();
    if (pActor != nullptr) {
        for (engine::Transform* child : pActor->transform().children()) {
            if (child->gameObject().name() == "Teleport_Effect") {
                m_goTeleportEffect = engine::Ref<engine::SceneObject>(&child->gameObject());
                break;
            }
        }
        if (m_goTeleportEffect.get() == nullptr) {
            LogOnce(pActor->world(), "Chapter3SkeletonMageBookBossAction: no \"Teleport_Effect\" child, the teleport shows nothing");
        }
    }
    KindAction::Monsterinit(animation, pActor);
}

// ------------------------------------------------------------------------------------------- teleport

Chapter3SkeletonMageBookBossTeleportAction::Chapter3SkeletonMageBookBossTeleportAction(eAction eStateID, std::string strAnimName,
                                                                                       KrAction* krAction,
                                                                                       engine::SceneObject* teleporteffect)
    : LocalAction(eStateID, std::move(strAnimName), krAction), go_teleporteffect(teleporteffect)
{
    if (engine::World* world = engine::World::currentOrNull()) {
        tf_TeleportParent = engine::Ref<engine::SceneObject>(world->find("TeleportPos"));
    }
    Init();
}

Chapter3SkeletonMageBookBossAction* Chapter3SkeletonMageBookBossTeleportAction::Kind() const
{
    return dynamic_cast<Chapter3SkeletonMageBookBossAction*>(m_KrAction);
}

void Chapter3SkeletonMageBookBossTeleportAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    Chapter3SkeletonMageBookBossAction* kind = Kind();
    MonsterActor* boss = kind != nullptr ? kind->Monster() : nullptr;
    if (boss == nullptr) {
        return;
    }
    if (m_eStateID != eAction::Attck) {
        const engine::Vector3 here = boss->transform().position();
        boss->transform().setPosition({kind->v_TeleportPos.x, here.y, kind->v_TeleportPos.z});
        return;
    }
    // Without markers the boss teleports where it stands.
    engine::Vector3 chosen = boss->transform().position();
    const engine::SceneObject* markers = tf_TeleportParent.get();
    const PCActor* hero = monsterstate::MainHero();
    if (markers == nullptr || markers->transform().childCount() == 0) {
        LogOnce(boss->world(), "Chapter3SkeletonMageBookBossTeleportAction: no \"TeleportPos\" markers, the boss teleports in place");
    } else {
        const engine::Vector3 target = hero != nullptr ? hero->transform().position() : chosen;
        float best = -1.0f;
        for (const engine::Transform* marker : markers->transform().children()) {
            const float d = (marker->position() - target).magnitude();
            if (best < 0.0f || d < best) {
                best = d;
                chosen = marker->position();
            }
        }
    }
    kind->v_TeleportPos = chosen;
    monsterstate::Effect("Monster/Effect/WarningEffect", {chosen.x, MarkHeight, chosen.z}, 1.0f, 4.0f);
}

void Chapter3SkeletonMageBookBossTeleportAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    if (m_eStateID != eAction::Attck) {
        m_KrAction->ChangeToState(eAction::Walk, Fade);
        return;
    }
    m_KrAction->ChangeToState(eAction::Attck2, Fade);
    VoCoroutineSGT* scheduler = MonoSingleton<VoCoroutineSGT>::Instance();
    if (scheduler == nullptr || go_teleporteffect.get() == nullptr) {
        return;
    }
    const engine::Ref<engine::SceneObject> effect = go_teleporteffect;
    engine::World* world = engine::World::currentOrNull();
    const float frame = world != nullptr ? world->clock().deltaTime() : 0.0f;
    scheduler->WaitTime(
        [effect] {
            if (engine::SceneObject* shown = effect.get()) {
                shown->setActive(true);
            }
        },
        frame);
    scheduler->WaitTime(
        [effect] {
            if (engine::SceneObject* shown = effect.get()) {
                shown->setActive(false);
            }
        },
        EffectSeconds);
}

// --------------------------------------------------------------------------------------------- splash

Chapter3SkeletonMageBookBossAttackAction::Chapter3SkeletonMageBookBossAttackAction(eAction eStateID, std::string strAnimName,
                                                                                   KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction)
{
    Init();
}

void Chapter3SkeletonMageBookBossAttackAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    const PCActor* hero = monsterstate::MainHero();
    pcpos = hero != nullptr ? hero->transform().position() : m_KrAction->GetPosition();
    monsterstate::Effect("Effect/FireBallTargetBossRing", {pcpos.x, MarkHeight, pcpos.z}, 1.0f, 3.0f);
}

void Chapter3SkeletonMageBookBossAttackAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    // Its particles hit heroes with this boss's attack.
    if (engine::SceneObject* splash = VoUtil::Get_Clone("Monster/Effect/WaterSplash5WayAttack", nullptr, pcpos, engine::Vector3::one())) {
        if (auto* hits = splash->getComponentInChildren<ParticleCollision2>(true)) {
            hits->Set_MonsterActoer(dynamic_cast<MonsterActor*>(m_KrAction->m_pActor.get()));
        }
        splash->world().destroy(*splash, 3.0f);
    }
    m_KrAction->ChangeToState(eAction::Walk, Fade);
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

std::unique_ptr<ActionState> MakeTeleport(eAction id, std::string clip, KrAction* machine, const std::vector<MonsterArg>& params)
{
    StateParams(params, 0, "Chapter3SkeletonMageBookBossTeleportAction");
    const auto* kind = dynamic_cast<Chapter3SkeletonMageBookBossAction*>(machine);
    return std::make_unique<Chapter3SkeletonMageBookBossTeleportAction>(id, std::move(clip), machine,
                                                                        kind != nullptr ? kind->m_goTeleportEffect.get() : nullptr);
}

std::unique_ptr<ActionState> MakeSplash(eAction id, std::string clip, KrAction* machine, const std::vector<MonsterArg>& params)
{
    StateParams(params, 0, "Chapter3SkeletonMageBookBossAttackAction");
    return std::make_unique<Chapter3SkeletonMageBookBossAttackAction>(id, std::move(clip), machine);
}

const StateRegistration teleport("Chapter3SkeletonMageBookBossTeleportAction", &MakeTeleport);
const StateRegistration splash("Chapter3SkeletonMageBookBossAttackAction", &MakeSplash);

const KindRegistration<"Chapter3SkeletonMageBookBossAction", Chapter3SkeletonMageBookBossAction> mageBookBoss({
    Spawn(E::Walk),
    Idle(E::Attck, {E::Walk, E::Attck4, E::Attck, E::Attck3, E::Attck, E::Attck3, E::Attck4}),
    {E::Attck, "Chapter3SkeletonMageBookBossTeleportAction", std::string("Attack1"), {}},
    {E::Attck2, "Chapter3SkeletonMageBookBossTeleportAction", std::string("Attack3"), {}},
    {E::Attck3, "Chapter3SkeletonMageBookBossAttackAction", std::string("Attack5"), {}},
    Die(),
    Damage(E::Idle),
    Walk(E::Idle),
    Bow(E::Attck4, std::string("Attack1"), 3.0f, 40, 4),
});

}  // namespace
