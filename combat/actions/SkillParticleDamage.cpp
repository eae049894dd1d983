/*
 * Turns particle contacts into damage on the attacker's enemies. Set must run for a cast before
 * its particles land, as contacts without an attacker are ignored. Each collision report is traced
 * to an actor, checked against the enemy list of the attacker's side, charged as damage and then
 * marked with a pooled spark.
 */
#include "combat/actions/SkillParticleDamage.h"

#include "combat/actions/Actor.h"
#include "combat/actions/PCAttckAction.h"
#include "data/VoUtil_Data.h"
#include "engine/core/SceneBlock.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"

namespace {

constexpr float SparkLift = 0.05f;

/// The body a contact touched: the actor on the collider's object or on one of its parents.
Actor* TouchedActor(engine::SceneObject& other)
{
    // The nearest actor up the hierarchy wins, so a collider on a child object still counts for
    // its body.
    for (engine::Transform* t = &other.transform(); t != nullptr; t = t->parent()) {
        if (Actor* actor = t->gameObject().getComponent<Actor>()) {
            return actor;
        }
    }
    return nullptr;
}

/// A rain template's block: the component with its spark template ("goSpark", a child path) and, when
/// the template has none, a looping particle system whose contacts are reported.
bool readSkillParticleDamage(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    SkillParticleDamage* contact = object.getComponent<SkillParticleDamage>();
    if (contact == nullptr) {
        contact = &object.addComponent<SkillParticleDamage>();
    }
    // A block without the key leaves the present spark template in place.
    if (input.find("goSpark") != nullptr) {
        contact->goSpark = engine::Ref<engine::SceneObject>(input.object("goSpark"));
    }
    if (object.getComponent<engine::ParticleSystem>() == nullptr) {
        engine::ParticleSystem& particles = object.addComponent<engine::ParticleSystem>();
        // At 20 units a second for 3 seconds a particle travels up to 60 units, and an emission of
        // 30 a second keeps at most about 90 in flight.
        particles.main().startSpeed = 20.0f;
        particles.main().startLifetime = 3.0f;
        particles.main().emissionRate = 30.0f;
        particles.shape().radius = 4.0f;
        particles.collision().enabled = true;
        // A loss of 1 ends a particle at its first contact, so one drop does not go on to hit a
        // second body.
        particles.collision().lifetimeLoss = 1.0f;
    }
    return true;
}

const engine::SceneBlockRegistration skillParticleDamageBlock("SkillParticleDamage", &readSkillParticleDamage);

}  // namespace

void SkillParticleDamage::Set(double dDamage, Actor* pAttacker, bool bHeight)
{
    m_dDamage = dDamage;
    m_pAttacker = pAttacker;
    m_bHeight = bHeight;
}

void SkillParticleDamage::OnParticleCollision(engine::SceneObject& other)
{
    Actor* attacker = m_pAttacker.get();
    Actor* victim = TouchedActor(other);
    const engine::ParticleSystem* particles = gameObject().getComponent<engine::ParticleSystem>();
    // Particles can still be falling after the attacker is gone or the victim has died; such
    // contacts cost nothing.
    if (!enabled() || attacker == nullptr || victim == nullptr || particles == nullptr || !PCAttckAction::Living(*victim)) {
        return;
    }
    // The attacker's side flag selects the list. A missing list is read as an empty one, so nobody
    // is hit.
    const VoUtil::ActorDictionary* enemies = VoUtil::GetDicEnemyActor(attacker->m_bEnemy);
    bool enemy = false;
    for (const auto& [id, ref] : enemies != nullptr ? *enemies : VoUtil::ActorDictionary{}) {
        enemy = enemy || ref.get() == victim;
    }
    if (!enemy) {
        return;
    }
    // One report (a frame's contacts with that body) is one hit.
    victim->SetDamege(m_dDamage, false, 0.0, attacker, "", true, true, eMonsterType::None);
    // The intersection of the first contact places the spark; with no recorded contact the
    // victim's own position stands in.
    const auto& contacts = particles->collisionEvents();
    engine::Vector3 at = contacts.empty() ? victim->transform().position() : contacts.front().intersection;
    if (m_bHeight) {
        // Only the height changes: an attacker at y 2 puts the spark at 2.05, above the same
        // ground point.
        at.y = attacker->transform().position().y + SparkLift;
    }
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    // The damage is already dealt here, so a missing pool or template costs only the visual.
    if (pool != nullptr && goSpark) {
        pool->CrateImpactEffect(m_strSpark, goSpark.get(), at, engine::Quaternion::identity());
    }
}
