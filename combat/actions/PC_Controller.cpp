#include "combat/actions/PC_Controller.h"

#include <memory>
#include <string>

#include "combat/actions/ControllMoveAction.h"
#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/PcWeaponData.h"
#include "engine/camera/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "framework/VoEventSGT.h"

void PC_Controller::Init(PCActor* pActor)
{
    if (PCActor* before = m_pActor.get(); before != nullptr && before != pActor) {
        StopRunning(before);
    }
    m_pActor = pActor;
    if (InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current()) {
        hud->SetJoyStickEvent(VoEventHandler(this, &PC_Controller::OnUIEventTouchDirection, "OnUIEventTouchDirection"),
                              VoEventHandler(this, &PC_Controller::OnUIEventTouchEnd, "OnUIEventTouchEnd"));
    }
}

void PC_Controller::OnUIEventTouchDirection(engine::Object* /*sender*/, const EventArgsPtr& args)
{
    m_vDirection = VoEventSGT::GetArgs<engine::Vector2>(args);
    PCActor* actor = m_pActor.get();
    PCAction* machine = actor != nullptr ? actor->GetAction() : nullptr;
    if (machine == nullptr || machine->IsState(eAction::Run)) {
        return;
    }
    // The hero's own set has no Run; the set is rebuilt with each weapon, so the state is added on use.
    if (machine->GetStateInfo(eAction::Run) == nullptr) {
        const std::string clip = actor->m_pPcWeaponData != nullptr ? actor->m_pPcWeaponData->Ani + "_Run" : "Run";
        machine->CreateState(std::make_unique<ControllMoveAction>(eAction::Run, clip, machine));
    }
    if (machine->ChangeToState(eAction::Run, 0.2f)) {
        // The chase's destination would pull the hero back along the path.
        actor->StopNavi();
    }
}

void PC_Controller::OnUIEventTouchEnd(engine::Object* /*sender*/, const EventArgsPtr& /*args*/)
{
    m_vDirection = engine::Vector2();
    StopRunning(m_pActor.get());
}

void PC_Controller::StopRunning(PCActor* actor)
{
    PCAction* machine = actor != nullptr ? actor->GetAction() : nullptr;
    // A press without a drag leaves an attack or a cast alone.
    if (machine == nullptr || !machine->IsState(eAction::Run) || actor->m_bDie) {
        return;
    }
    if (!machine->ChangeToState(eAction::Idle2, 0.2f)) {
        machine->ChangeToState(eAction::Idle, 0.2f);
    }
}

void PC_Controller::FixedUpdate()
{
    PCActor* actor = m_pActor.get();
    if (actor == nullptr || m_vDirection == engine::Vector2() || actor->GetAction() == nullptr ||
        !actor->GetAction()->IsState(eAction::Run)) {
        return;
    }
    const float step = actor->GetNaviSpeed() * static_cast<float>(engine::Clock::FixedDeltaTime);
    actor->SetPosition(GroundDirection(m_vDirection) * step, true, true, 0.1f);
}

engine::Vector3 PC_Controller::GroundDirection(engine::Vector2 stick) const
{
    engine::Vector3 right(1.0f, 0.0f, 0.0f);
    engine::Vector3 up(0.0f, 0.0f, 1.0f);
    if (const engine::Camera* camera = engine::Camera::main(world())) {
        const engine::Transform& view = camera->transform();
        const engine::Vector3 r(view.right().x, 0.0f, view.right().z);
        const engine::Vector3 f(view.forward().x, 0.0f, view.forward().z);
        if (r.sqrMagnitude() > 1e-6f && f.sqrMagnitude() > 1e-6f) {
            right = r.normalized();
            up = f.normalized();
        }
    }
    const engine::Vector3 d = right * stick.x + up * stick.y;
    return d.sqrMagnitude() > 1e-12f ? d.normalized() : engine::Vector3();
}
