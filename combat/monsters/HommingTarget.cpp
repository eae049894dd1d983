/*
 * Moves a pickup by two flags that FixedUpdate reads: one runs the timed pop-out arc, the other
 * the rise and then the guided flight. Set_DropEffect fills the fields and books the two callbacks
 * that raise these flags. On reaching the target, Arrive clears the homing flag and, in Main or
 * GoldAttack mode, takes the pickup out of play and pays or reports its amount.
 */
#include "combat/monsters/HommingTarget.h"

#include <string>

#include <nlohmann/json.hpp>

#include "account/ServerInfo.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SourceJson.h"
#include "engine/core/World.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoPhysicsSGT.h"

namespace {

constexpr float PopOutStagger = 0.05f;
constexpr float HomingDelay = 1.0f;
constexpr float RiseSeconds = 0.7f;
constexpr float HomingAngle = 80.0f;
constexpr float HomingSpeed = 20.0f;
constexpr float ArrivalReach = 0.2f;
const engine::Vector3 TargetRaise(0.0f, 0.5f, 0.0f);

// The pickup templates ("Effect/Money", "Effect/Money2") carry the block with their pop-out arc.
bool readHommingTarget(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    // A component already on the object is reused, so the block changes its curve instead of
    // adding a second mover. A block without a curve leaves the current one; a malformed curve
    // fails the read with the parser's reason.
    HommingTarget* pickup = object.getComponent<HommingTarget>();
    if (pickup == nullptr) {
        pickup = &object.addComponent<HommingTarget>();
    }
    if (const engine::SourceJson* curve = input.find("m_aniCurve")) {
        std::string why;
        auto parsed = engine::AnimationCurve::FromJson(nlohmann::json(curve->toJson()), &why);
        if (!parsed) {
            input.error(*curve, "\"m_aniCurve\": " + why);
            return false;
        }
        pickup->m_aniCurve = std::move(*parsed);
    }
    return true;
}

const engine::SceneBlockRegistration hommingTargetBlock("HommingTarget", &readHommingTarget);

void Play(const char* sound)
{
    if (SoundManager* player = SoundManager::Instance()) {
        player->PlaySound(sound);
    }
}

void Pay(eItem item, double amount)
{
    ServerInfo* server = ServerInfo::Instance();
    if (SC_UserInfo* account = server != nullptr ? server->m_UserInfo.get() : nullptr) {
        account->Add_Money(item, amount);
    }
}

}  // namespace

HommingTarget::HommingTarget()
{
    // The name must match the one the delayed overload passes to invoke; the cast picks the
    // overload without arguments.
    addMethod("StartEffect", static_cast<void (HommingTarget::*)()>(&HommingTarget::StartEffect));
}

void HommingTarget::Set_DropEffect(eGoods _goods, eEquipType _equipType, engine::SceneObject* goTarget,
                                   engine::Vector3 vDirection, float fSpeed, float fDropY, int iCount, double iGold)
{
    GoodsType = _goods;
    itemid = _equipType;
    m_iGold = iGold;
    m_goTarget = goTarget;
    m_vDirection = vDirection;
    m_fSpeed = fSpeed;
    m_fDropY = fDropY;
    m_fAccmDropTime = 0.0f;
    VoCoroutineSGT* clock = Single::Coroutine();
    // iCount staggers pickups dropped together: number 4 pops out after 0.2 s. The homing callback
    // isn't staggered, so above 10 the default 0.5 s pop-out still runs when the rise begins.
    clock->WaitTime(engine::Action<>(this, &HommingTarget::RealDropEffect), static_cast<float>(iCount) * PopOutStagger);
    clock->WaitTime(engine::Action<>(this, static_cast<void (HommingTarget::*)()>(&HommingTarget::StartEffect)), HomingDelay);
}

void HommingTarget::RealDropEffect()
{
    m_bStartDropEffect = true;
}

void HommingTarget::StartEffect()
{
    m_fUpTime = RiseSeconds;
    m_bStartEffect = true;
}

void HommingTarget::StartEffect(float delay)
{
    invoke("StartEffect", delay);
}

void HommingTarget::FixedUpdate()
{
    const float dt = static_cast<float>(engine::Clock::FixedDeltaTime);
    const engine::SceneObject* target = m_goTarget.get();
    if (m_bStartDropEffect) {
        m_fAccmDropTime += dt;
        // Clamping makes the last step evaluate the curve at exactly 1, so the arc ends on its
        // final value.
        if (m_fAccmDropTime >= m_fDropTime) {
            m_fAccmDropTime = m_fDropTime;
            m_bStartDropEffect = false;
        }
        engine::Vector3 position = transform().position();
        position.x += m_vDirection.x * m_fSpeed * dt;
        position.z += m_vDirection.z * m_fSpeed * dt;
        if (target != nullptr) {
            // Height is set outright from the target's, so the arc follows a target that changes
            // height: target at 0, m_fDropY 3 and curve value 0.5 give 0.4 + 1.5 = 1.9.
            position.y = target->transform().position().y + 0.4f + m_fDropY * m_aniCurve.Evaluate(m_fAccmDropTime / m_fDropTime);
        }
        transform().setPosition(position);
    }
    if (!m_bStartEffect) {
        return;
    }
    // The rise climbs 1 unit per second, about 0.7 in all, before any homing.
    m_fUpTime -= dt;
    if (m_fUpTime > 0.0f) {
        transform().setPosition(transform().position() + engine::Vector3(0.0f, dt, 0.0f));
        return;
    }
    if (target == nullptr) {
        return;
    }
    const engine::Vector3 point = target->transform().position() + TargetRaise;
    engine::Vector3 position = transform().position();
    engine::Vector3 direction = transform().forward();
    Single::Physics()->GuidedMissile(position, direction, point, HomingAngle, HomingSpeed, engine::Vector3{}, false, true);
    transform().setPosition(position);
    // A zero direction gives no heading to face, so the old facing stays.
    if (direction.sqrMagnitude() > 0.0f) {
        transform().setForward(direction);
    }
    if (engine::Vector3::Distance(position, point) <= ArrivalReach) {
        Arrive();
    }
}

void HommingTarget::Arrive()
{
    // Cleared first so the next FixedUpdate can't arrive and pay again.
    m_bStartEffect = false;
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    // Without a driver the pickup pays as in Main.
    const eGameMode mode = driver != nullptr ? driver->m_eGameMode : eGameMode::Main;
    if (mode == eGameMode::GoldAttack) {
        gameObject().setActive(false);
        driver->UpdateGoldVolt(m_iGold, itemid);
    } else if (mode == eGameMode::Main) {
        switch (GoodsType) {
        case eGoods::a01_Money_GO:
            gameObject().setActive(false);
            Pay(eItem::Gold, m_iGold);
            Play("GetCoin");
            break;
        case eGoods::a17_Money_VOLT:
            gameObject().setActive(false);
            Pay(eItem::Volt, m_iGold);
            Play("GetCoin");
            break;
        default:
            // Other goods pay nothing here; the pickup is destroyed, not just switched off.
            if (engine::SceneObject* item = itemTarget.get()) {
                world().destroy(*item);
            }
            world().destroy(gameObject());
            Play(GoodsType == eGoods::a05_Item ? "GetItem" : GoodsType == eGoods::a15_Key1Piece ? "GetCoin" : "GetScroll");
            break;
        }
    }
    m_iGold = 0.0;
}
